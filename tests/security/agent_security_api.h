// The nine C functions of libagent_security.so, declared as the console binds
// them (by these exact names and signatures).
#pragma once

extern "C" {
unsigned long instance(void);
void releaseInstance(unsigned long handle);
const char* export_public_key(unsigned long handle);
const char* diffie_hellman_encode(unsigned long handle, const char* peerKey);
const char* aes_encrypt(const char* plaintext, const char* keyBase64);
const char* aes_decrypt(const char* cipher, const char* keyBase64);
const char* hash_sha256(const char* input);
const char* localstorage_write(const char* value);
const char* localstorage_read(const char* stored);
}
