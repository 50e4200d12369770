// A back end that stops answering, as when it is paused: the hospital list
// and a hospital save end at the request deadline like any other transport
// failure, with "系统繁忙" and the unreachable banner, whether no byte of
// the answer comes or its bytes trickle in without end.
#include <QTest>

#include "console_fixture.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital_samples.h"
#include "network/connection_status.h"
#include "network/resp.h"
#include "short_request_deadline.h"
#include "test_main.h"

using namespace agent;

namespace {

const QString kList = QStringLiteral("/manager/hospital/");
const QString kEdit = QStringLiteral("/manager/hospital/h-1");

Answer stalled(Delivery delivery) {
    Answer answer;
    answer.delivery = delivery;
    // Not compressed on the way, so every trickled byte reaches the console.
    answer.contentType = "application/octet-stream";
    answer.body = R"({"code":200,"message":"success","success":true,"timestamp":1,"result":)";
    return answer;
}

}  // namespace

Q_DECLARE_METATYPE(Delivery)

class HospitalDeadlineTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-d"));
        fixture.pushFirstPage();
    }

    void stalledAnswers_data() {
        QTest::addColumn<Delivery>("delivery");
        QTest::newRow("silent") << Delivery::Silent;
        QTest::newRow("trickling") << Delivery::Trickle;
    }

    void aStalledListLoadEndsAtTheDeadline_data() { stalledAnswers_data(); }
    void aStalledListLoadEndsAtTheDeadline() {
        QFETCH(Delivery, delivery);
        const ShortRequestDeadline deadline;
        fixture.backend().answer("GET", kList, stalled(delivery));

        HospitalFragmentViewModel list;
        QVERIFY(list.loading());
        QTRY_COMPARE_WITH_TIMEOUT(list.failureText(), Resp::busy().message,
                                  ShortRequestDeadline::kAwaitMs);
        QVERIFY(!list.loading());
        QVERIFY(!list.empty());
        QVERIFY(ConnectionStatus::instance().unreachable());
        checkTheAnswerWasStalled(delivery);
    }

    void aStalledSaveEndsAtTheDeadline_data() { stalledAnswers_data(); }
    void aStalledSaveEndsAtTheDeadline() {
        QFETCH(Delivery, delivery);
        fixture.answerSecured("GET", kList, Json::array({hospitalJson("h-1", "仁和医院", "东院")}));
        HospitalFragmentViewModel list;
        QTRY_VERIFY(!list.loading());
        list.openEditForm("h-1");
        auto* form = fixture.top<CreateOrEditHospitalViewModel>();
        QVERIFY(form);

        const ShortRequestDeadline deadline;
        fixture.backend().answer("POST", kEdit, stalled(delivery));
        form->setAreaName("西院");
        QVERIFY(form->submit());
        QVERIFY(form->submitting());
        QTRY_VERIFY_WITH_TIMEOUT(!form->submitting(), ShortRequestDeadline::kAwaitMs);
        QCOMPARE(ConsoleFixture::lastSnackBar(), Resp::busy().message);
        QCOMPARE(fixture.top<CreateOrEditHospitalViewModel>(), form);  // still open, edits kept
        QCOMPARE(form->areaName(), QStringLiteral("西院"));
        QVERIFY(ConnectionStatus::instance().unreachable());
        checkTheAnswerWasStalled(delivery);
    }

  private:
    // A trickled answer did send bytes: it was slow, not silent.
    void checkTheAnswerWasStalled(Delivery delivery) {
        if (delivery == Delivery::Trickle)
            QVERIFY(fixture.backend().streamedBytes() > 0);
        else
            QCOMPARE(fixture.backend().streamedBytes(), 0);
    }

    ConsoleFixture fixture;
};

AGENT_TEST_MAIN(HospitalDeadlineTest, Core)
#include "hospital_deadline_test.moc"
