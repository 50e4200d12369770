/*
 * Keeps one process-wide session in file-level variables: the token and secret pass through the
 * preferences store in protected form, while the key and its crypt are also held in memory. Until
 * setPreferences has run, reads give empty strings and writes are skipped. storeToken and clearAll
 * move the generation on, which is what makes mayEnd turn down answers to older requests.
 */
#include "core/session_store.h"

#include "agent_security/agent_security.h"
#include "core/sign_out_reason.h"
#include "logging.h"
#include "security/ecdh.h"

namespace agent {
namespace {

const QString kTokenKey = QStringLiteral("token");
const QString kSecretKey = QStringLiteral("secret");

// Borrowed: the store is not deleted here, so it must outlive its use.
PreferencesStore* store = nullptr;
std::function<void()> signOutHandler;

// The key and its crypt change together, in one step.
struct SessionKey {
    std::optional<QString> shareKey;
    std::shared_ptr<const AesGcmCrypt> crypt;
};
SessionKey current;

SessionStore::Generation currentGeneration = 1;
bool ending = false;

void startGeneration() {
    ++currentGeneration;
    ending = false;
}

void setKey(const QString& key) {
    current = SessionKey{key, std::make_shared<const AesGcmCrypt>(key)};
}

QString readStored(const QString& key) {
    if (store == nullptr) return QString();
    return security::transformReadProp(store->value(key));
}

// Any key in the store counts as a session, not just the token and the secret.
bool holdsSession() {
    return current.shareKey.has_value() || (store != nullptr && !store->keys().isEmpty());
}

}  // namespace

void SessionStore::setPreferences(PreferencesStore* preferences) {
    store = preferences;
}
PreferencesStore* SessionStore::preferences() {
    return store;
}

QString SessionStore::token() {
    reload();
    return readStored(kTokenKey);
}

// An empty stored secret leaves the key in memory as it is. token() comes through here too, so
// reading the token also refreshes the key and crypt.
void SessionStore::reload() {
    const QString key = readStored(kSecretKey);
    if (!key.isEmpty()) setKey(key);
}

void SessionStore::storeToken(const QString& token) {
    startGeneration();
    (void)takeSignOutReason();  // a new session has nothing to explain
    if (store != nullptr) store->setValue(kTokenKey, security::transformWriteProp(token));
}

// Starts no generation, so requests noted before the key arrived still belong to the running
// session.
void SessionStore::storeShareKey(const QString& key) {
    current.shareKey = key;
    if (store != nullptr) store->setValue(kSecretKey, security::transformWriteProp(key));
    current.crypt = std::make_shared<const AesGcmCrypt>(key);
}

void SessionStore::clearAll() {
    startGeneration();
    try {
        // If this throws, the error is logged and the stored values and the key are still cleared.
        ECDH::releaseInstance();
    } catch (const std::exception& error) {
        qCCritical(lcSession) << "releasing the key agreement failed:" << error.what();
    }
    if (store != nullptr) store->clear();
    current = SessionKey{};
}

void SessionStore::callLogout() {
    if (holdsSession()) clearAll();
    // Runs even when there was nothing to clear.
    if (signOutHandler) signOutHandler();
}

std::optional<QString> SessionStore::currentShareKey() {
    return current.shareKey;
}
std::shared_ptr<const AesGcmCrypt> SessionStore::currentCrypt() {
    // Shared ownership lets a caller finish with its crypt after clearAll drops this one.
    return current.crypt;
}

SessionStore::Generation SessionStore::generation() {
    return currentGeneration;
}

// With generation 3 current, mayEnd(3) is true until beginEnding; after clearAll the generation is
// 4 and 3 stays refused.
bool SessionStore::mayEnd(Generation sent) {
    return sent == currentGeneration && !ending;
}

void SessionStore::beginEnding() {
    ending = true;
}

void SessionStore::setSignOutHandler(std::function<void()> handler) {
    signOutHandler = std::move(handler);
}

}  // namespace agent
