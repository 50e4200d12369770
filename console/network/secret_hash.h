// The hashes of the secure envelope. A hash covers a text and a timestamp:
// the text, "-", the timestamp in decimal, then the signature suffix that the
// console and the back end share (a setting). Texts are taken as UTF-8 bytes
// because payloads reach megabytes.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace agent {

// The SHA-256 digest as 64 lowercase hexadecimal digits.
QByteArray secretHash(const QByteArray& utf8, qint64 timestamp);

// Compares two digests without an early exit, so the time taken does not
// tell how much of a forged digest was right. Lengths are compared first.
bool digestsEqual(const QByteArray& a, const QByteArray& b);

}  // namespace agent
