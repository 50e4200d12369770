// The session store: the stored token and shared key (each kept in the
// preferences store in the security library's protected form), the current
// key with its crypt, and the forced sign-out.
//
// A session has a generation. Requests note the generation they were sent
// in; a refusal (401, 441, a secured answer without a key) that answers a
// request of an earlier session ends nothing, so late answers can never end
// the session that followed, nor disturb the login page shown after it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "preferences_store.h"
#include "security/aes_gcm_crypt.h"

namespace agent {

class SessionStore {
  public:
    using Generation = std::uint64_t;

    static void setPreferences(PreferencesStore* store);
    static PreferencesStore* preferences();

    static QString token();
    static void reload();
    static void storeToken(const QString& token);
    static void storeShareKey(const QString& key);
    static void clearAll();
    // Clears the session and asks the sign-out handler to show the login
    // page. With nothing stored and no key held there is nothing to clear:
    // the key agreement of a login page already on screen stays usable.
    static void callLogout();

    static std::optional<QString> currentShareKey();
    static std::shared_ptr<const AesGcmCrypt> currentCrypt();

    // The session requests are sent in now. A new token and every clear
    // start a new one.
    static Generation generation();
    // True while `sent` is the current session and no forced sign-out of it
    // has begun: only then may a refusal end it.
    static bool mayEnd(Generation sent);
    // A forced sign-out of the current session has begun (its logout
    // request is on its way); further refusals of it are answered already.
    static void beginEnding();

    // What callLogout shows afterwards; the app sets it once a navigator
    // exists. Without one, signing out navigates nowhere.
    static void setSignOutHandler(std::function<void()> handler);
};

}  // namespace agent
