#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

// One part of a multipart/form-data request, in the order it was sent.
struct MultipartPart {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray content;
};

struct RecordedRequest {
    QString method;
    QString path;                    // without the query
    QMap<QString, QString> query;    // decoded query parameters
    QMap<QString, QString> headers;  // keys lowercased; repeated headers joined by ", "
    QByteArray body;                 // empty for multipart requests: see parts
    QString contentType;
    QList<MultipartPart> parts;

    QString header(const QString& name) const { return headers.value(name.toLower()); }
};

// How an answer goes out. The streamed ones never end by themselves: they
// stop when the client goes away, at reset() or when the server stops. They
// go uncompressed only when their content type is one the HTTP library does
// not compress (image/png, application/octet-stream, not JSON).
enum class Delivery {
    Whole,    // at once
    Silent,   // nothing at all, not even the status line
    Trickle,  // the status line and headers, then a few bytes of `body` now and then
    Endless,  // the status line and headers, then `body` over and over, every few ms
};

struct Answer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QMap<QByteArray, QByteArray> headers;  // extra response headers
    Delivery delivery = Delivery::Whole;
};

// An HTTPS server on loopback, presenting a certificate of the test CA
// (AGENT_TEST_CA_FILE), that answers with scripted responses and records every
// request. It serves on its own thread from construction to destruction, so the
// test thread stays free to run the Qt event loop the clients complete on.
// Destroy the clients (their QNetworkAccessManager) first: an idle keep-alive
// connection holds up the destructor for up to a second.
//
// An answer for a method and exact path is chosen in this order: the queue of
// answerOnce() answers, then the standing answer of answer()/answerWith(), then
// 404 with an error envelope.
class FakeBackend {
  public:
    using Responder = std::function<Answer(const RecordedRequest&)>;

    // host is the name clients use in URLs: "127.0.0.1" or "localhost" (both
    // are in the certificate). The server always listens on 127.0.0.1, on a
    // free port or on `port` (a server coming back where one was missing).
    explicit FakeBackend(QString host = QStringLiteral("127.0.0.1"), int port = 0);
    ~FakeBackend();
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    int port() const { return port_; }
    QString host() const { return host_; }
    QUrl baseUrl() const;  // https://host:port
    QUrl url(const QString& path) const;

    // Standing answer for method + exact path ("/manager/..." or "/api/...").
    void answer(const QString& method, const QString& path, int status, QByteArray body,
                QByteArray contentType = "application/json");
    void answer(const QString& method, const QString& path, Answer answer);
    // Answers used once each, in order, before the standing answer.
    void answerOnce(const QString& method, const QString& path, int status, QByteArray body,
                    QByteArray contentType = "application/json");
    void answerOnce(const QString& method, const QString& path, Answer answer);
    // Standing answer computed per request; runs on a server thread.
    void answerWith(const QString& method, const QString& path, Responder responder);
    // Forgets every scripted answer and every recorded request, ends the
    // streamed and silent answers and the slow reading.
    void reset();

    // Reads request bodies no faster than this, as over a slow link (0: as
    // fast as they come). The server takes little into its socket buffer,
    // so the client sees its body go out at this pace.
    void readBodiesAt(qint64 bytesPerSecond);
    // Bytes of streamed answers written so far, and the streamed answers the
    // client broke off.
    qint64 streamedBytes() const { return streamedBytes_; }
    int brokenOffStreams() const { return brokenOffStreams_; }

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString& path) const;
    int requestCount() const;
    int requestCount(const QString& path) const;
    // Runs the Qt event loop until at least count requests were recorded in
    // total or the time is up; returns whether they were.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

  private:
    using Key = std::pair<QString, QString>;  // method, path

    void handle(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader* reader);
    Answer answerFor(const RecordedRequest& request);
    void deliver(const Answer& answer, httplib::Response& res);
    // Waits up to `ms` (forever when negative); false when the answers of
    // generation `since` are to end.
    bool wait(int ms, int since);
    int generation() const;

    QString host_;
    int port_ = 0;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::map<Key, std::deque<Answer>> once_;
    std::map<Key, Responder> standing_;
    QList<RecordedRequest> requests_;

    // Streamed and silent answers wait on this until their generation ends.
    std::condition_variable ended_;
    int generation_ = 0;
    bool stopping_ = false;
    std::atomic<qint64> bodyPace_{0};
    std::atomic<qint64> streamedBytes_{0};
    std::atomic<int> brokenOffStreams_{0};
};
