/*
 * Makes sure a usable CA and server certificate lie in the data folder and returns their paths.
 * ensureCertificates creates the CA if needed, reads it back from disk, then tests the server pair
 * against it and issues a new pair when any test fails. Both kinds of certificate start in
 * newCertificate, get their issuer and extensions, are signed last and go to disk through
 * writeAtomically. Failures to build or write one surface as exceptions, while the read helpers
 * return null and leave the decision to the caller.
 */
#include "security/certificates.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace agent_backend {
namespace {

// Turns a C release function into a unique_ptr deleter, so every early throw below still frees its
// OpenSSL objects and files. unique_ptr skips the deleter for null.
template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using FilePtr = std::unique_ptr<FILE, Deleter<std::fclose>>;

constexpr long kDay = 24L * 60 * 60;
constexpr long kCaDays = 3650;
// Within the 398-day ceiling that browsers and TLS libraries enforce.
constexpr long kServerDays = 397;
// A certificate valid for 397 days is therefore replaced by the first check made after about day
// 367.
constexpr long kRenewDays = 30;

[[noreturn]] void fail(const std::string& what) {
    throw CertificateError(what);
}

FilePtr openForWrite(const std::filesystem::path& path, bool secret) {
    // Written beside the target and renamed into place by the caller's
    // writer, so a crash never leaves half a key.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) fail("cannot create " + path.string());
    FILE* file = ::fdopen(fd, "w");
    // fdopen takes over the descriptor only when it succeeds, so on failure it must be closed by
    // hand.
    if (!file) {
        ::close(fd);
        fail("cannot create " + path.string());
    }
    return FilePtr(file);
}

// `write` gets the open FILE and returns whether it succeeded; on failure the target keeps its
// previous content.
template <class Write>
void writeAtomically(const std::filesystem::path& path, bool secret, Write write) {
    // The suffix is appended to the full name, so ca.pem and ca.key get different temporary files.
    // Staying in the same folder keeps the rename within one file system, where it replaces the
    // target in one step.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        FilePtr file = openForWrite(temp, secret);
        // fflush must come before fsync: it hands the stdio buffer to the kernel, and fsync can
        // only push to disk what the kernel already has.
        if (!write(file.get()) || std::fflush(file.get()) != 0 ||
            ::fsync(::fileno(file.get())) != 0) {
            fail("cannot write " + path.string());
        }
    }
    // The inner scope has closed the file by now, so the rename publishes finished content.
    std::filesystem::rename(temp, path);
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
    writeAtomically(path, true, [&](FILE* f) {
        // With a null cipher the PEM is written unencrypted, so readKey needs no passphrase.
        return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
}

void writeCert(const std::filesystem::path& path, X509* cert) {
    writeAtomically(path, false, [&](FILE* f) { return PEM_write_X509(f, cert) == 1; });
}

// Null means either a file that cannot be opened or content that does not parse; callers treat
// both alike.
KeyPtr readKey(const std::filesystem::path& path) {
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) return nullptr;
    return KeyPtr(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
}

CertPtr readCert(const std::filesystem::path& path) {
    FilePtr file(std::fopen(path.c_str(), "r"));
    if (!file) return nullptr;
    return CertPtr(PEM_read_X509(file.get(), nullptr, nullptr, nullptr));
}

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) fail("cannot generate a P-256 key");
    return key;
}

// `value` uses OpenSSL's configuration syntax, where a leading "critical," sets the critical flag.
// X509_add_ext stores a copy, so `ext` is freed whether or not adding worked.
void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const std::string& value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value.c_str());
    if (!ext) fail("cannot build certificate extension " + value);
    const int ok = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    if (ok != 1) fail("cannot add certificate extension " + value);
}

bool isIpAddress(const std::string& host) {
    // 16 bytes hold an IPv6 address; IPv4 uses the first 4.
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Fills in serial, validity, public key and subject only. The caller must still set the issuer,
// add extensions and sign.
CertPtr newCertificate(EVP_PKEY* subjectKey, const std::string& commonName, long days) {
    CertPtr cert(X509_new());
    if (!cert) fail("out of memory");
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) fail("no random bytes for a serial");
    serial[0] &= 0x7f;  // a positive number
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    ASN1_INTEGER* asn = bn ? BN_to_ASN1_INTEGER(bn, nullptr) : nullptr;
    BN_free(bn);
    if (!asn) fail("cannot make a serial number");
    X509_set_serialNumber(cert.get(), asn);
    ASN1_INTEGER_free(asn);
    // Backdated a little, so a client whose clock runs slightly behind
    // accepts a certificate made a moment ago.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
    // Counted from now, not from the backdated start: a server certificate spans 1 + 397 = 398
    // days, so raising kServerDays would pass the ceiling.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kDay);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return cert;
}

// The signature covers the extensions too, so this must be the last change to a certificate.
void sign(X509* cert, EVP_PKEY* key) {
    if (X509_sign(cert, key, EVP_sha256()) <= 0) fail("cannot sign a certificate");
}

void createCa(const std::filesystem::path& certPath, const std::filesystem::path& keyPath) {
    KeyPtr key = newKey();
    CertPtr cert = newCertificate(key.get(), "agent-backend local CA", kCaDays);
    // Issuer equals subject: the CA signs itself, and the context below names it in both roles.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // pathlen:0 lets this CA issue end certificates but no further CAs.
    addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(cert.get(), &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash");
    sign(cert.get(), key.get());
    // The key goes first: if a first run stops between the two writes, ca.pem is missing and the
    // next run starts over.
    writeKey(keyPath, key.get());
    writeCert(certPath, cert.get());
}

void issueServer(X509* ca, EVP_PKEY* caKey, const std::vector<std::string>& hosts,
                 const std::filesystem::path& certPath, const std::filesystem::path& keyPath) {
    KeyPtr key = newKey();
    CertPtr cert = newCertificate(key.get(), "localhost", kServerDays);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, ca, cert.get(), nullptr, nullptr, 0);
    std::string san;
    for (const std::string& host : hosts) {
        if (!san.empty()) san += ",";
        san += (isIpAddress(host) ? "IP:" : "DNS:") + host;
    }
    addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), &ctx, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), &ctx, NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), &ctx, NID_subject_alt_name, san);
    addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash");
    // "always" makes this fail unless the CA carries a subject key identifier, which createCa
    // adds.
    addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always");
    sign(cert.get(), caKey);
    // If a run stops before the certificate is written, the new key does not match the old
    // certificate and the next check issues both again.
    writeKey(keyPath, key.get());
    writeCert(certPath, cert.get());
}

bool covers(X509* cert, const std::string& host) {
    // Both OpenSSL checks return 1 for a match and may return negative values on errors, so
    // comparing with 1 counts an error as not covered.
    if (isIpAddress(host)) return X509_check_ip_asc(cert, host.c_str(), 0) == 1;
    return X509_check_host(cert, host.c_str(), host.size(), 0, nullptr) == 1;
}

bool serverCertificateUsable(X509* ca, const std::filesystem::path& certPath,
                             const std::filesystem::path& keyPath,
                             const std::vector<std::string>& hosts) {
    CertPtr cert = readCert(certPath);
    KeyPtr key = readKey(keyPath);
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
    EVP_PKEY* caKey = X509_get0_pubkey(ca);
    // This checks the signature only, not the dates; it fails once the CA key has been replaced.
    if (!caKey || X509_verify(cert.get(), caKey) != 1) return false;
    time_t soon = time(nullptr) + kRenewDays * kDay;
    // X509_cmp_time returns 0 on error, so an unreadable expiry date also leads to a new
    // certificate.
    if (X509_cmp_time(X509_get0_notAfter(cert.get()), &soon) <= 0) return false;
    for (const std::string& host : hosts) {
        if (!covers(cert.get(), host)) return false;
    }
    return true;
}

}  // namespace

TlsFiles ensureCertificates(const std::filesystem::path& dataDir,
                            const std::vector<std::string>& extraHosts) {
    const auto caCert = dataDir / "ca.pem";
    const auto caKeyPath = dataDir / "ca.key";
    TlsFiles files{caCert, dataDir / "server.pem", dataDir / "server.key"};

    if (!std::filesystem::exists(caCert) || !std::filesystem::exists(caKeyPath)) {
        createCa(caCert, caKeyPath);
    }
    CertPtr ca = readCert(caCert);
    KeyPtr caKey = readKey(caKeyPath);
    // An existing but broken CA is an error rather than a reason to create another, since clients
    // that trust the old ca.pem would reject certificates from a new one.
    if (!ca || !caKey || X509_check_private_key(ca.get(), caKey.get()) != 1) {
        fail(caCert.string() + " and " + caKeyPath.string() + " are unreadable or do not match");
    }

    std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
    for (const std::string& host : extraHosts) {
        if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
            hosts.push_back(host);
        }
    }
    if (!serverCertificateUsable(ca.get(), files.serverCertificate, files.serverKey, hosts)) {
        issueServer(ca.get(), caKey.get(), hosts, files.serverCertificate, files.serverKey);
    }
    return files;
}

}  // namespace agent_backend
