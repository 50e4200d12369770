/*
 * Sends picked pictures through the caller's client and turns the answer into addresses that can
 * be loaded.
 */
#include "network/upload_file.h"

#include "entity/upload_respond_entity.h"
#include "global_config.h"
#include "json/entity_json.h"

namespace agent {

Pending<Resp> uploadFile(const AuthedHttpClient& client, const QStringList& paths,
                         UploadProgress progress) {
    return client.uploadImages(paths, std::move(progress));
}

QStringList imageAddressesFrom(const Resp& resp) {
    QStringList addresses;
    // An answer without a result counts as an empty list, so callers need no check of their own
    // before asking for addresses.
    if (!resp.result) return addresses;
    const QList<UploadRespondEntity> uploads = convertList<UploadRespondEntity>(*resp.result);
    addresses.reserve(uploads.size());
    for (const UploadRespondEntity& upload : uploads)
        addresses.append(GlobalConfig::imageUri(*upload.fileName));
    return addresses;
}

}  // namespace agent
