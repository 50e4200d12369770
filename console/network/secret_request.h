// The secure request envelope under construction. `data` holds first the
// plaintext, then the ciphertext; each field stays unset until its step.
#pragma once

#include <QString>

#include "json/json.h"
#include "json/required.h"

namespace agent {

struct SecretRequest {
    Required<QString> data;
    Required<QString> signature;
    Required<QString> signWrap;
    Required<qint64> timestamp;

    // Prepares the envelope for `plaintext`. Without a shared key (after a
    // reload) it starts a forced logout and leaves `data` unset.
    static SecretRequest secretAndSigned(const QString& plaintext);

    // Stamps, signs and encrypts with the current crypt (the empty text when
    // there is none), then returns the wire form. Throws OperationError when
    // `data` is unset, so the request is never sent.
    Json sign();

    // {"timestamp", "signature", "data", "signWrap"}, in this order.
    Json toJson() const;
};

}  // namespace agent
