// Binding of libagent_security.so. The library is opened by file name through
// the system search path on first use (the executable's RUNPATH finds it),
// and each function is looked up on its first call and kept.
#pragma once

#include <QString>
#include <array>
#include <stdexcept>

namespace agent {

// A failure of the native bridge: library or symbol missing, no instance.
class SecurityError : public std::runtime_error {
  public:
    explicit SecurityError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class AgentSecurityBindings {
  public:
    using InstanceFn = unsigned long (*)();
    using ReleaseFn = void (*)(unsigned long);
    using ExportFn = const char* (*)(unsigned long);
    using DiffieHellmanFn = const char* (*)(unsigned long, const char*);
    using TextKeyFn = const char* (*)(const char*, const char*);
    using TextFn = const char* (*)(const char*);

    static constexpr const char* kLibraryName = "libagent_security.so";

    // The process-wide binding over kLibraryName.
    static AgentSecurityBindings& shared();

    explicit AgentSecurityBindings(QString libraryName);
    ~AgentSecurityBindings();
    AgentSecurityBindings(const AgentSecurityBindings&) = delete;
    AgentSecurityBindings& operator=(const AgentSecurityBindings&) = delete;

    // Each throws SecurityError with the loader's message when the library or
    // the symbol cannot be found.
    InstanceFn instance();
    ExportFn exportPublicKey();
    DiffieHellmanFn diffieHellmanEncode();
    TextKeyFn aesEncrypt();
    TextKeyFn aesDecrypt();
    ReleaseFn releaseInstance();
    TextFn hashSha256();
    TextFn localStorageRead();
    TextFn localStorageWrite();

    bool isLoaded() const { return handle_ != nullptr; }

  private:
    enum Symbol {
        kInstance,
        kExportPublicKey,
        kDiffieHellmanEncode,
        kAesEncrypt,
        kAesDecrypt,
        kReleaseInstance,
        kHashSha256,
        kLocalStorageRead,
        kLocalStorageWrite,
        kSymbolCount
    };

    void* lookup(Symbol symbol);
    void* library();

    QString libraryName_;
    void* handle_ = nullptr;
    std::array<void*, kSymbolCount> addresses_{};
};

// True once the process-wide binding has opened the library (tests check
// that reading an unwritten preference never does).
bool isSecurityLibraryLoaded();

}  // namespace agent
