// Reads a reply's body while it arrives, into one buffer that ends up as the
// whole body with room for the JSON parser's read-ahead. The reply's own
// buffer never holds more than what came since the last read, so a large
// answer is in memory once, not twice (the reply's copy and the parser's),
// and its size is judged by what was actually read.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>

class QNetworkReply;

namespace agent {

class ReplyBodyStream {
  public:
    // Reads `reply`'s body from now on, on its thread. `overLimit` runs once
    // as soon as more than `largest` bytes were read (or announced); the
    // stream then drops what it holds and reads nothing more.
    static std::shared_ptr<ReplyBodyStream> follow(QNetworkReply* reply, qint64 largest,
                                                   std::function<void()> overLimit);

    // The whole body, once the reply finished; empties the stream.
    QByteArray take();

    qint64 size() const { return bytes_.size(); }
    bool overLimit() const { return overLimit_; }

  private:
    ReplyBodyStream(QNetworkReply* reply, qint64 largest, std::function<void()> overLimit);
    void announced(qint64 total);
    void readAvailable();
    void refuse();

    QNetworkReply* reply_;
    qint64 largest_;
    std::function<void()> onOverLimit_;
    QByteArray bytes_;
    bool overLimit_ = false;
};

}  // namespace agent
