/*
 * Uploads the files and turns the answer into their addresses; an answer without any address is
 * thrown as an error, so a successful result is never an empty list.
 */
#include "page/picture_upload.h"

#include "network/upload_file.h"

namespace agent {

Pending<QStringList> uploadPictures(const AuthedHttpClient& client, const QStringList& files,
                                    UploadProgress progress) {
    return uploadFile(client, files, std::move(progress)).then(nullptr, [](const Resp& resp) {
        QStringList addresses = imageAddressesFrom(resp);
        if (addresses.isEmpty())
            throw OperationError(QStringLiteral("the upload named no file: ") + resp.message);
        return addresses;
    });
}

}  // namespace agent
