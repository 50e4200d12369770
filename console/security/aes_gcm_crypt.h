// AES-GCM with one shared key. Immutable once made.
#pragma once

#include <QByteArray>
#include <QString>

namespace agent {

class AesGcmCrypt {
  public:
    explicit AesGcmCrypt(QString secretKey) : secretKey_(std::move(secretKey)) {}

    const QString& secretKey() const { return secretKey_; }
    QString encryptString(const QString& text) const;
    // The empty text signals failure.
    QString decryptString(const QString& text) const;
    // decryptString on UTF-8 bytes, for large payloads.
    QByteArray decryptUtf8(const QByteArray& text) const;

  private:
    QString secretKey_;
};

}  // namespace agent
