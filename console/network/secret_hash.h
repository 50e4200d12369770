// The hashes of the secure envelope. A hash covers a text and a timestamp:
// text, "-", the timestamp in decimal, then the signature suffix that the
// console and the back end share (a setting).
#pragma once

#include <QString>
#include <QtGlobal>

namespace agent {

QString secretHash(const QString& text, qint64 timestamp);

// Compares two digests without an early exit, so the time taken does not
// tell how much of a forged digest was right. Lengths are compared first.
bool digestsEqual(const QString& a, const QString& b);

}  // namespace agent
