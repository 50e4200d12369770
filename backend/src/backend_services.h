// Everything a route may use, built once when the server starts.
#pragma once

#include <filesystem>

#include "account_store.h"
#include "activation_store.h"
#include "database.h"
#include "geo_area.h"
#include "image_store.h"
#include "login_throttle.h"
#include "password_hasher.h"
#include "picture_sweeper.h"
#include "request_log.h"
#include "sealed_request_ledger.h"
#include "secret_protector.h"
#include "secure_envelope.h"
#include "session_store.h"
#include "settings.h"
#include "upload_quota.h"

namespace agent_backend {

// Owns the services as plain members, so declaration order is construction order. The database and
// hasher must stay above accounts, and the protector above sessions, because those constructors
// are handed them. Destruction runs in reverse, so the stores go before the database. Members that
// the constructor does not list are default-initialized.
struct BackendServices {
    BackendServices(const std::filesystem::path& dataDir, const Settings& settings);

    std::filesystem::path dataDir;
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
    UploadQuota uploadQuota;
    PictureSweeper pictureSweeper;
    GeoArea geoArea;
    SecureEnvelope secureEnvelope;
    SealedRequestLedger sealedRequests;
};

}  // namespace agent_backend
