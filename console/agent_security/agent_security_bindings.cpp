/*
 * Opens the security library and finds its functions, both on demand. Each accessor hands its
 * Symbol to lookup(), which returns the stored address or gets the handle from library() and asks
 * dlsym, and the accessor casts the result to its function type. A failed step throws and stores
 * nothing, so the next call tries again.
 */
#include "agent_security/agent_security_bindings.h"

#include <dlfcn.h>

namespace agent {
namespace {

// Indexed by Symbol, so the order must match the enum: kAesDecrypt is 4 and picks "aes_decrypt".
// Two swapped entries would still compile, but one function would be called through the other's
// name.
constexpr std::array<const char*, 9> kSymbolNames = {
    "instance",    "export_public_key", "diffie_hellman_encode",
    "aes_encrypt", "aes_decrypt",       "releaseInstance",
    "hash_sha256", "localstorage_read", "localstorage_write"};

// dlerror clears the message as it returns it, so it is read once into a local. A null pointer
// means that no error is pending.
QString loaderMessage() {
    const char* error = dlerror();
    return error == nullptr ? QStringLiteral("unknown loader error") : QString::fromUtf8(error);
}

AgentSecurityBindings* sharedBindings = nullptr;

}  // namespace

AgentSecurityBindings& AgentSecurityBindings::shared() {
    if (sharedBindings == nullptr) sharedBindings = new AgentSecurityBindings(kLibraryName);
    return *sharedBindings;
}

// Reads the pointer instead of calling shared(), so asking does not create the binding.
bool isSecurityLibraryLoaded() {
    return sharedBindings != nullptr && sharedBindings->isLoaded();
}

AgentSecurityBindings::AgentSecurityBindings(QString libraryName)
    : libraryName_(std::move(libraryName)) {}

AgentSecurityBindings::~AgentSecurityBindings() {
    // Function pointers handed out earlier are invalid once the library is unloaded.
    if (handle_ != nullptr) dlclose(handle_);
}

void* AgentSecurityBindings::library() {
    if (handle_ == nullptr) {
        // Drops any older message, so that loaderMessage() reports this failure.
        dlerror();
        // RTLD_NOW resolves the library's own references here, so an unmet one fails at opening
        // and not in the middle of a later call. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded afterwards.
        handle_ = dlopen(libraryName_.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) throw SecurityError(loaderMessage());
    }
    return handle_;
}

void* AgentSecurityBindings::lookup(Symbol symbol) {
    if (addresses_[symbol] == nullptr) {
        void* lib = library();
        dlerror();
        void* address = dlsym(lib, kSymbolNames[symbol]);
        if (address == nullptr) throw SecurityError(loaderMessage());
        addresses_[symbol] = address;
    }
    return addresses_[symbol];
}

// The library exports plain C functions; converting the looked-up object
// pointer to a function pointer is what dlsym is for.
#define AGENT_BIND(Type, symbol) reinterpret_cast<Type>(lookup(symbol))

AgentSecurityBindings::InstanceFn AgentSecurityBindings::instance() {
    return AGENT_BIND(InstanceFn, kInstance);
}
AgentSecurityBindings::ExportFn AgentSecurityBindings::exportPublicKey() {
    return AGENT_BIND(ExportFn, kExportPublicKey);
}
AgentSecurityBindings::DiffieHellmanFn AgentSecurityBindings::diffieHellmanEncode() {
    return AGENT_BIND(DiffieHellmanFn, kDiffieHellmanEncode);
}
AgentSecurityBindings::TextKeyFn AgentSecurityBindings::aesEncrypt() {
    return AGENT_BIND(TextKeyFn, kAesEncrypt);
}
AgentSecurityBindings::TextKeyFn AgentSecurityBindings::aesDecrypt() {
    return AGENT_BIND(TextKeyFn, kAesDecrypt);
}
AgentSecurityBindings::ReleaseFn AgentSecurityBindings::releaseInstance() {
    return AGENT_BIND(ReleaseFn, kReleaseInstance);
}
AgentSecurityBindings::TextFn AgentSecurityBindings::hashSha256() {
    return AGENT_BIND(TextFn, kHashSha256);
}
AgentSecurityBindings::TextFn AgentSecurityBindings::localStorageRead() {
    return AGENT_BIND(TextFn, kLocalStorageRead);
}
AgentSecurityBindings::TextFn AgentSecurityBindings::localStorageWrite() {
    return AGENT_BIND(TextFn, kLocalStorageWrite);
}

#undef AGENT_BIND

}  // namespace agent
