// The upload quota of client addresses and of their networks, in process: one
// peer easily holds many addresses of one /24 or /64, so the hourly quota
// holds across the whole network as well.
#include <QTemporaryDir>
#include <QtTest>

#include "security/upload_quota.h"
#include "test_main.h"

namespace {

using agent_backend::UploadQuota;

}  // namespace

// Each data function fills the rows for the test named like it, which runs once per row, so its
// column names and types must match the QFETCH lines.
class BackendUploadQuotaTest : public QObject {
    Q_OBJECT

  private slots:
    void networkOfAnAddress_data();
    void networkOfAnAddress();
    void quotaHoldsAcrossANetwork_data();
    void quotaHoldsAcrossANetwork();
};

void BackendUploadQuotaTest::networkOfAnAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("network");
    QTest::newRow("IPv4") << "192.168.7.42"
                          << "192.168.7.0/24";
    QTest::newRow("IPv4 mapped into IPv6") << "::ffff:10.1.2.3"
                                           << "10.1.2.0/24";
    QTest::newRow("IPv6") << "2001:db8:1:2:3:4:5:6"
                          << "2001:db8:1:2::/64";
    // The four network groups are written out even when zero: 2001:db8::1 gives 2001:db8:0:0
    // before the ::/64.
    QTest::newRow("IPv6, short form") << "2001:db8::1"
                                      << "2001:db8:0:0::/64";
    // Text that is no address still gets a key, the text itself with a slash after it.
    QTest::newRow("not an address") << "unix"
                                    << "unix/";
}

void BackendUploadQuotaTest::networkOfAnAddress() {
    QFETCH(QString, address);
    QFETCH(QString, network);
    QCOMPARE(QString::fromStdString(UploadQuota::networkOf(address.toStdString())), network);
}

void BackendUploadQuotaTest::quotaHoldsAcrossANetwork_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondRefused");
    QTest::newRow("same /24") << "10.0.0.1"
                              << "10.0.0.200" << true;
    QTest::newRow("next /24") << "10.0.0.1"
                              << "10.0.1.1" << false;
    // These two differ only past the first 64 bits; in the next row the fourth group goes from 0
    // to 1, which is within them.
    QTest::newRow("same /64") << "2001:db8::1"
                              << "2001:db8::ffff:2" << true;
    QTest::newRow("next /64") << "2001:db8::1"
                              << "2001:db8:0:1::1" << false;
}

void BackendUploadQuotaTest::quotaHoldsAcrossANetwork() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondRefused);
    QTemporaryDir images;
    // Three pictures an hour per address and per network.
    UploadQuota quota(images.path().toStdString(), {10, 3, 3, 1u << 30});
    // One fixed time serves every call, so the last falls exactly an hour after the others. What
    // was counted at now must have expired by then, or 2 + 2 would exceed 3 again.
    const auto now = UploadQuota::Clock::now();
    QVERIFY(!quota.admit(first.toStdString(), {100, 100}, now));
    // The second address has used nothing itself, so only the network's count can refuse it: 2 + 2
    // = 4 pictures exceed 3 in a shared network, while separate networks stay at 2 each.
    const auto refusal = quota.admit(second.toStdString(), {100, 100}, now);
    QCOMPARE(refusal.has_value(), secondRefused);
    if (refusal) {
        QCOMPARE(refusal->httpStatus, 429);
        QCOMPARE(QString::fromStdString(refusal->message),
                 QStringLiteral("上传过于频繁，请稍后再试"));
        QVERIFY(refusal->retryAfter.count() > 0);
    }
    // An hour later the network may upload again.
    QVERIFY(!quota.admit(second.toStdString(), {100, 100}, now + std::chrono::hours(1)));
}

AGENT_TEST_MAIN(BackendUploadQuotaTest, Core)
#include "backend_upload_quota_test.moc"
