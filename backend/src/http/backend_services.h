// Everything a route may use, built once when the server starts.
#pragma once

#include <chrono>
#include <filesystem>

#include "features/auth/account_store.h"
#include "features/auth/activation_store.h"
#include "features/geo_area/geo_area.h"
#include "features/logcat/request_log.h"
#include "security/login_throttle.h"
#include "security/password_hasher.h"
#include "security/sealed_request_ledger.h"
#include "security/secret_protector.h"
#include "security/secure_envelope.h"
#include "security/session_store.h"
#include "security/upload_quota.h"
#include "storage/database.h"
#include "storage/image_store.h"
#include "storage/picture_sweeper.h"
#include "support/settings.h"

namespace agent_backend {

// The request log's retention and limits from the settings.
std::chrono::hours requestLogRetention(const Settings& settings);
// Megabyte settings become byte counts; the anonymous limit stays a count per minute.
RequestLogLimits requestLogLimits(const Settings& settings);

// The order of the members is part of the design: several are built from earlier ones, and
// destruction runs in reverse, so the database goes after the stores that were given it. Moving a
// member above one it depends on would hand it an object not yet built.
struct BackendServices {
    BackendServices(const std::filesystem::path& dataDir, const Settings& settings);

    std::filesystem::path dataDir;
    // A copy, so later changes to the caller's settings do not show here.
    Settings settings;
    Database database;
    SecretProtector protector;
    PasswordHasher hasher;
    AccountStore accounts;
    SessionStore sessions;
    ActivationStore activations;
    LoginThrottle throttle;
    RequestLog requestLog;
    ImageStore images;
    // Has to stay above pictureSweeper, whose constructor receives it.
    UploadQuota uploadQuota;
    PictureSweeper pictureSweeper;
    GeoArea geoArea;
    SecureEnvelope secureEnvelope;
    SealedRequestLedger sealedRequests;
};

}  // namespace agent_backend
