/*
 * Collects a network reply's body piece by piece into one growing buffer. The reply's signals
 * drive it: headers may size the buffer ahead, each arrival of bytes is drained into it, and the
 * caller takes the result after the end. Both paths check the size limit before they allocate, and
 * crossing it sets a flag that turns later signals into no-ops.
 */
#include "network/reply_body_stream.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

#include "core/huge_pages.h"
#include "json/fast_json.h"

namespace agent {
namespace {

constexpr qsizetype kReadAhead = qsizetype(FastJsonDocument::kReadAhead);
// Without a length to go by, the buffer starts at this and doubles.
constexpr qsizetype kFirstCapacity = 64 * 1024;

}  // namespace

ReplyBodyStream::ReplyBodyStream(QNetworkReply* reply, qint64 largest,
                                 std::function<void()> overLimit)
    : reply_(reply), largest_(largest), onOverLimit_(std::move(overLimit)) {}

std::shared_ptr<ReplyBodyStream> ReplyBodyStream::follow(QNetworkReply* reply, qint64 largest,
                                                         std::function<void()> overLimit) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<ReplyBodyStream> stream(
        new ReplyBodyStream(reply, largest, std::move(overLimit)));
    // The handlers hold a plain pointer, so they do not keep the stream alive: whoever holds the
    // returned shared_ptr must keep it for as long as the reply can signal.
    ReplyBodyStream* raw = stream.get();
    // The reply owns the connections: they end with it, before the stream.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [raw] {
        raw->announced(raw->reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [raw] { raw->readAvailable(); });
    return stream;
}

void ReplyBodyStream::announced(qint64 total) {
    // A missing Content-Length reads as 0 and leaves the sizing to readAvailable.
    if (overLimit_ || total <= 0) return;
    if (total > largest_) return refuse();
    // A compressed answer grows past its length; the buffer then grows too.
    if (bytes_.capacity() < total + kReadAhead) {
        // Bytes read before the headers were handled are carried over into the larger buffer.
        QByteArray sized = largeByteBuffer(static_cast<qsizetype>(total) + kReadAhead);
        sized.append(bytes_);
        bytes_ = std::move(sized);
    }
}

void ReplyBodyStream::readAvailable() {
    if (overLimit_) return;
    for (qint64 available = reply_->bytesAvailable(); available > 0;
         available = reply_->bytesAvailable()) {
        const qint64 size = bytes_.size();
        if (size + available > largest_) return refuse();
        const qsizetype needed = static_cast<qsizetype>(size + available) + kReadAhead;
        // Doubling keeps the number of copies low: with 60000 bytes held in a capacity of 65536,
        // 10000 more ask for 131072, unless the needed size is larger still.
        if (bytes_.capacity() < needed) {
            QByteArray grown = largeByteBuffer(std::max<qsizetype>(
                {needed, kFirstCapacity, static_cast<qsizetype>(bytes_.capacity()) * 2}));
            grown.append(bytes_);
            bytes_ = std::move(grown);
        }
        bytes_.resize(static_cast<qsizetype>(size + available));
        const qint64 read = reply_->read(bytes_.data() + size, available);
        // The resize before the read was a guess at the full amount. If 100 bytes were held, 50
        // were available and 30 came, the size ends at 130; a failed read (-1) leaves it at 100.
        bytes_.resize(static_cast<qsizetype>(size + std::max<qint64>(read, 0)));
        if (read <= 0) return;
    }
}

void ReplyBodyStream::refuse() {
    // Set before the callback runs, since the callback may abort the reply and bring further
    // signals back into this object.
    overLimit_ = true;
    bytes_ = QByteArray();
    if (onOverLimit_) onOverLimit_();
}

QByteArray ReplyBodyStream::take() {
    // Picks up bytes that came after the last readyRead. This can still cross the limit, in which
    // case the result is empty and overLimit() tells why.
    readAvailable();
    return std::exchange(bytes_, QByteArray());
}

}  // namespace agent
