// The back end stays available to staff while anonymous peers hold
// connections: silent ones, ones trickling a request head that never ends,
// ones that reconnect as soon as they are cut off, from several addresses.
// No sign-in and no traffic of their own may cost anyone else a wait.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "backend_client.h"
#include "hostile_peers.h"
#include "test_main.h"

namespace {

// Holds a connection from one loopback address without ever completing a
// request, and opens a new one whenever the back end ends it.
class HoldingPeer : public QObject {
  public:
    // Trickling sends a request head that never ends, TricklingBody a whole
    // head announcing a large upload whose body never ends.
    enum class Kind { Silent, Trickling, TricklingBody };

    HoldingPeer(const BackendProcess& backend, QString address, Kind kind)
        : backend_(backend), address_(std::move(address)), kind_(kind) {
        trickle_.setInterval(300);
        connect(&trickle_, &QTimer::timeout, this, [this] {
            auto* tls = qobject_cast<QSslSocket*>(socket_);
            if (tls && tls->isEncrypted()) tls->write("a");
        });
        trickle_.start();
        reconnect();
    }

    bool connected() const {
        return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
    }
    int connections() const { return connections_; }

  private:
    void reconnect() {
        if (socket_) {
            socket_->disconnect(this);
            socket_->deleteLater();
        }
        if (kind_ == Kind::Silent) {
            socket_ = new QTcpSocket(this);
            socket_->bind(QHostAddress(address_));
            socket_->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(backend_.port()));
        } else {
            auto tls = openTls(backend_, address_);
            const QByteArray start =
                kind_ == Kind::Trickling
                    ? "POST /api/login/mgr HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "
                    : "POST /api/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Type: multipart/form-data; boundary=b\r\n"
                      "Content-Length: 1000000\r\n\r\n--b\r\n";
            connect(tls.get(), &QSslSocket::encrypted, tls.get(),
                    [socket = tls.get(), start] { socket->write(start); });
            socket_ = tls.release();
            socket_->setParent(this);
        }
        ++connections_;
        connect(socket_, &QAbstractSocket::disconnected, this, &HoldingPeer::reconnectSoon);
        connect(socket_, &QAbstractSocket::errorOccurred, this, [this] {
            if (socket_->state() == QAbstractSocket::UnconnectedState) reconnectSoon();
        });
    }
    // An ended connection reports both an error and its disconnection.
    void reconnectSoon() {
        if (reconnecting_) return;
        reconnecting_ = true;
        QTimer::singleShot(20, this, [this] {
            reconnecting_ = false;
            reconnect();
        });
    }

    const BackendProcess& backend_;
    const QString address_;
    const Kind kind_;
    QTcpSocket* socket_ = nullptr;
    QTimer trickle_;
    int connections_ = 0;
    bool reconnecting_ = false;
};

struct Slowest {
    qint64 healthMs = 0;
    qint64 listMs = 0;
};

// For three seconds, while the peers go on between the checks: a health
// check over a new connection and a signed-in list each answer within the
// budget. Fails the test (and returns) when one does not.
Slowest checkStaysFast(const BackendProcess& backend, SignedInClient& staff) {
    Slowest slowest;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        const qint64 healthMs = healthCheckMs(backend);
        [&] {
            QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs,
                     qPrintable(QString::number(healthMs)));
        }();
        QElapsedTimer list;
        list.start();
        const bool listed = staff.securedResult("GET", "hospital/").is_array();
        const qint64 listMs = list.elapsed();
        [&] {
            QVERIFY(listed);
            QVERIFY2(listMs < kHealthBudgetMs, qPrintable(QString::number(listMs)));
        }();
        if (QTest::currentTestFailed()) return slowest;
        slowest.healthMs = std::max(slowest.healthMs, healthMs);
        slowest.listMs = std::max(slowest.listMs, listMs);
        QTest::qWait(100);  // the peers go on meanwhile
    }
    return slowest;
}

// Loopback source addresses, so that the peers come from several clients.
QString peerAddress(int index) {
    return QStringLiteral("127.0.0.%1").arg(2 + index % 8);
}

}  // namespace

class BackendAvailabilityTest : public QObject {
    Q_OBJECT

  private slots:
    void healthAndListsStayFastWhilePeersHoldConnections();
    void healthAndListsStayFastWhilePeersTrickleUploads();
    void connectionsPerAddressAreCapped();
    void idleConnectionsMakeRoomForNewOnes();
    void silentConnectionsMakeRoomForNewOnes();
};

void BackendAvailabilityTest::healthAndListsStayFastWhilePeersHoldConnections() {
    BackendProcess backend;
    // Held connections are cut off after a second, so the peers reconnect
    // all through the test.
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_REQUEST_HEAD_TIMEOUT_SECONDS", "1"}}));
    QVERIFY(backend.addAccount("staff", "pw", true));
    SignedInClient staff(backend.client(), "staff", "pw");
    QVERIFY(staff.ok());

    constexpr int kPeers = 200;
    std::vector<std::unique_ptr<HoldingPeer>> peers;
    peers.reserve(kPeers);
    for (int i = 0; i < kPeers; ++i) {
        const auto kind = i % 2 ? HoldingPeer::Kind::Trickling : HoldingPeer::Kind::Silent;
        peers.push_back(std::make_unique<HoldingPeer>(backend, peerAddress(i), kind));
    }
    const auto connectedPeers = [&] {
        return std::count_if(peers.begin(), peers.end(),
                             [](const auto& peer) { return peer->connected(); });
    };
    QTRY_COMPARE_WITH_TIMEOUT(connectedPeers(), kPeers, 10000);

    const Slowest slowest = checkStaysFast(backend, staff);
    if (QTest::currentTestFailed()) return;
    int connections = 0;
    for (const auto& peer : peers) connections += peer->connections();
    qInfo("%d peers made %d connections; slowest health check %lld ms, slowest list %lld ms",
          kPeers, connections, slowest.healthMs, slowest.listMs);
    // They were cut off and came back: the reconnecting kind was there too.
    QVERIFY(connections > kPeers);
}

void BackendAvailabilityTest::healthAndListsStayFastWhilePeersTrickleUploads() {
    BackendProcess backend;
    QVERIFY(backend.start());
    QVERIFY(backend.addAccount("staff", "pw", true));
    SignedInClient staff(backend.client(), "staff", "pw");
    QVERIFY(staff.ok());
    // More uploads than workers, each sent a byte at a time.
    constexpr int kPeers = 40;
    std::vector<std::unique_ptr<HoldingPeer>> peers;
    peers.reserve(kPeers);
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(std::make_unique<HoldingPeer>(backend, peerAddress(i),
                                                      HoldingPeer::Kind::TricklingBody));
    }
    const auto connectedPeers = [&] {
        return std::count_if(peers.begin(), peers.end(),
                             [](const auto& peer) { return peer->connected(); });
    };
    QTRY_COMPARE(connectedPeers(), kPeers);
    checkStaysFast(backend, staff);
    if (QTest::currentTestFailed()) return;
    // They were all still sending: none was simply cut off to make room.
    QCOMPARE(connectedPeers(), kPeers);
}

void BackendAvailabilityTest::connectionsPerAddressAreCapped() {
    BackendProcess backend;
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_CONNECTIONS_PER_ADDRESS", "4"}}));
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    sockets.reserve(6);
    for (int i = 0; i < 6; ++i) sockets.push_back(openTls(backend, QStringLiteral("127.0.0.2")));
    const auto count = [&](auto predicate) {
        return std::count_if(sockets.begin(), sockets.end(),
                             [&](const auto& socket) { return predicate(*socket); });
    };
    const auto encrypted = [](const QSslSocket& socket) { return socket.isEncrypted(); };
    const auto ended = [](const QSslSocket& socket) {
        return socket.state() == QAbstractSocket::UnconnectedState;
    };
    QTRY_COMPARE(count(encrypted), 4);
    QTRY_COMPARE(count(ended), 2);
    // Another address is not affected by the first one's connections.
    auto other = openTls(backend, QStringLiteral("127.0.0.3"));
    QVERIFY(other->waitForEncrypted(5000));
    const qint64 healthMs = healthCheckMs(backend);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
}

void BackendAvailabilityTest::idleConnectionsMakeRoomForNewOnes() {
    BackendProcess backend;
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_MAX_CONNECTIONS", "3"}}));
    // Three kept-alive connections, answered and now waiting for more.
    std::vector<std::unique_ptr<QSslSocket>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(openTls(backend, peerAddress(i)));
        QVERIFY(idle.back()->waitForEncrypted(5000));
        idle.back()->write("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTRY_VERIFY(idle.back()->bytesAvailable() > 0);
    }
    // A new client gets in; the connection idle the longest makes room.
    const qint64 healthMs = healthCheckMs(backend);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
    QTRY_COMPARE(idle.front()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(idle.back()->state(), QAbstractSocket::ConnectedState);
}

void BackendAvailabilityTest::silentConnectionsMakeRoomForNewOnes() {
    BackendProcess backend;
    QVERIFY(startWith(backend, {{"AGENT_BACKEND_MAX_CONNECTIONS", "3"}}));
    // Every place taken by a connection that never sends a byte.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->bind(QHostAddress(peerAddress(i)));
        silent.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(backend.port()));
        QVERIFY(silent.back()->waitForConnected(5000));
    }
    // A new client gets in; the one that has waited longest makes room.
    const qint64 healthMs = healthCheckMs(backend);
    QVERIFY2(healthMs >= 0 && healthMs < kHealthBudgetMs, qPrintable(QString::number(healthMs)));
    QTRY_COMPARE(silent.front()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(silent.back()->state(), QAbstractSocket::ConnectedState);
}

AGENT_TEST_MAIN(BackendAvailabilityTest, Core)
#include "backend_availability_test.moc"
