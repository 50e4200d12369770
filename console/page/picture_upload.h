// The first step of every form with pictures: upload the picked files and
// yield their addresses, for FormViewModel::commitAfter.
#pragma once

#include <QStringList>

#include "core/pending.h"
#include "network/authed_http_client.h"

namespace agent {

// The addresses of the uploaded files, in order. Fails when the upload
// fails, its answer is unreadable, or it names no file. `progress` hears the
// bytes sent (a form shows them: FormViewModel::showUploadProgress).
Pending<QStringList> uploadPictures(const AuthedHttpClient& client, const QStringList& files,
                                    UploadProgress progress = {});

}  // namespace agent
