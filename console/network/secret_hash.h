// The hashes of the secure envelope. A hash covers a text and a timestamp:
// the text, "-", the timestamp in decimal, then the signature suffix that the
// console and the back end share (a setting). Texts are taken as UTF-8 bytes
// because payloads reach megabytes.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace agent {

// Room to keep past a text's end for the hash's tail ("-", up to 20
// digits and the suffix), so that hashing it in place never reallocates.
inline constexpr qsizetype kHashTailRoom = 64;

// The SHA-256 digest as 64 lowercase hexadecimal digits.
QByteArray secretHash(const QByteArray& utf8, qint64 timestamp);

// The same digest, with the tail appended to `utf8` itself for the hash and
// taken off again: a text of tens of megabytes is not copied when its buffer
// has kHashTailRoom to spare. `utf8` is as it was when this returns.
QByteArray secretHashInPlace(QByteArray& utf8, qint64 timestamp);

// Compares two digests without an early exit, so the time taken does not
// tell how much of a forged digest was right. Lengths are compared first.
bool digestsEqual(const QByteArray& a, const QByteArray& b);

}  // namespace agent
