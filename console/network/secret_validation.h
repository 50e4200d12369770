// Verification and decryption of a secured result (SecretRespondEntity).
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

#include "core/session_store.h"
#include "entity/secret_respond_entity.h"
#include "json/lazy_json.h"
#include "network/result_kind.h"

namespace agent {

// The secured result's four fields as bytes. data is Base64 and the
// signatures hexadecimal, so their bytes are their text: a megabyte payload
// never takes a round trip through UTF-16.
struct SealedFields {
    QByteArray data;
    QByteArray signature;
    QByteArray signWrap;
    qint64 timestamp = 0;
};

// The fields of a secured result. In a fast-parsed result whose fields each
// have their plain JSON type they are read in place (data refers to
// `result`'s own text, so `result` must outlive the fields); otherwise (a
// body the fast parser refused, a field of another type) the entity's
// forgiving conversion reads them, throwing DecodeError as it does for an
// unset field.
SealedFields sealedFieldsOf(const LazyJson& result);
SealedFields sealedFieldsOf(const SecretRespondEntity& envelope);

// Decrypts the envelope's data (UTF-8 bytes in and out); the empty result
// means failure.
using PayloadDecryptor = std::function<QByteArray(const QByteArray& data)>;

// The decrypted payload, or none when the envelope is not authentic. A
// payload the fast parser reads stays in its fast form (see LazyJson). With
// no shared key (even after reloading it) a forced logout starts and the
// answer is none. Throws DecodeError for an unset field, a payload of
// another kind than `kind`, or a payload nested too deeply.
// `sentIn` is the session the request was sent in: an answer to an earlier
// session's request starts no logout.
LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                      SessionStore::Generation sentIn = SessionStore::generation());
LazyJson validateSign(const SealedFields& sealed, ResultKind kind,
                      SessionStore::Generation sentIn = SessionStore::generation());

// The same with the decryption given: signWrap is checked before `decrypt`
// is ever called, so an altered `data` never reaches it.
LazyJson validateSign(const SecretRespondEntity& envelope, ResultKind kind,
                      const PayloadDecryptor& decrypt);
LazyJson validateSign(const SealedFields& sealed, ResultKind kind, const PayloadDecryptor& decrypt);

}  // namespace agent
