// Inquiry and consultation-service orders against a real agent-backend
// process: the demo orders of `serve --demo` at every step and question
// state, the staff's question, inquiry period and result over the manager
// API with what each refuses, the patient's answer with the `order`
// subcommand, the recommendable doctors, and consultation orders with their
// validity worked out for today.
#include <QtTest>
#include <set>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

std::string minuteText(const QDateTime& time) {
    return time.toString("yyyy-MM-dd HH:mm").toStdString();
}

}  // namespace

class BackendInquiryOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(backend_.start(0, {"--demo"}), qPrintable(backend_.lastError()));
        QVERIFY(backend_.addAccount("staff", "pw", true));
        console_ = std::make_unique<SignedInClient>(backend_.client(), "staff", "pw");
        QVERIFY(console_->ok());
    }

    void demoInquiryOrdersCoverEveryStepAndQuestionState() {
        const ApiAnswer answer = console_->call("GET", "order/inquiry/");
        QCOMPARE(answer.status, 200);
        std::set<int> steps, states, questionStatesAtStep4, paymentsAtStep5, recordStates;
        bool recommended = false, doctorChosen = false;
        for (const Json& order : answer.body["result"]) {
            steps.insert(order["step"].get<int>());
            states.insert(order["state"].get<int>());
            if (order["step"] == 4 && order["state"] == 0)
                questionStatesAtStep4.insert(order["consultationState"].get<int>());
            if (order["step"] == 5)
                paymentsAtStep5.insert(order["inquiryPaymentState"]["value"].get<int>());
            for (const Json& question : order["content"])
                recordStates.insert(question["state"].get<int>());
            if (order["basicOrderInfo"]["recommendDoctorId"] != "") recommended = true;
            if (order["basicOrderInfo"]["doctorId"] != "") doctorChosen = true;
            QVERIFY(!order.contains("trackBack"));
            if (order["step"] == 6) {
                QCOMPARE(order["state"].get<int>(), 1);
                QVERIFY(!order["result"]["content"].get<std::string>().empty());
            }
        }
        QCOMPARE(steps, (std::set<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(states, (std::set<int>{0, 1, 2}));
        QCOMPARE(questionStatesAtStep4, (std::set<int>{-1, 0, 1}));
        QCOMPARE(paymentsAtStep5, (std::set<int>{1, 2}));
        QCOMPARE(recordStates, (std::set<int>{-1, 0, 1}));
        QVERIFY(recommended);
        QVERIFY(doctorChosen);
    }

    void demoConsultationOrdersHaveEveryValidity() {
        const ApiAnswer answer = console_->call("GET", "order/consult/");
        QCOMPARE(answer.status, 200);
        std::set<int> steps;
        bool noPurchases = false, notInEffect = false, inEffect = false;
        const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
        for (const Json& order : answer.body["result"]) {
            steps.insert(order["step"].get<int>());
            if (order["orderInfo"].empty()) noPurchases = true;
            if (order["start"] == "1970-01-01") notInEffect = true;
            if (order["step"] == 2) {
                inEffect = true;
                QVERIFY(order["end"].get<std::string>() >= today);
                QVERIFY(std::stoi(order["remaining"].get<std::string>()) > 0);
            }
            if (order["step"] == 4) QVERIFY(order["end"].get<std::string>() < today);
            for (const Json& purchase : order["orderInfo"]) {
                QVERIFY(!purchase.contains("validDays"));
                QVERIFY(purchase["paymentState"]["name"].is_string());
            }
        }
        QCOMPARE(steps, (std::set<int>{1, 2, 4}));
        QVERIFY(noPurchases);
        QVERIFY(notInEffect);
        QVERIFY(inEffect);
    }

    // The whole workflow over the manager API, each refusal with its reason.
    void theQuestionThePeriodAndTheResult() {
        const std::string id = createInquiryOrder(1);
        // Remote service is on: the question comes after the remote step.
        expectRefusal("PUT", "inquiry/consultationContent",
                      Json{{"content", "问题"}, {"flowId", id}}, "订单当前不在填写问诊问题的阶段");
        advance(id);
        advance(id);
        QCOMPARE(orderById(id)["step"].get<int>(), 3);
        expectRefusal("PUT", "inquiry/consultationContent", Json{{"content", "  "}, {"flowId", id}},
                      "请输入问诊问题");
        expectRefusal("PUT", "inquiry/consultationContent",
                      Json{{"content", std::string(1001 * 3, 'a').substr(0, 1001)}, {"flowId", id}},
                      "问诊问题不能超过1000个字");
        const ApiAnswer asked = console_->call("PUT", "inquiry/consultationContent",
                                               Json{{"content", "最近血压多少？"}, {"flowId", id}});
        QCOMPARE(asked.status, 200);
        QCOMPARE(QString::fromStdString(asked.message()),
                 QStringLiteral("问诊问题已提交，等待用户确认"));
        Json order = orderById(id);
        QCOMPARE(order["step"].get<int>(), 4);
        QCOMPARE(order["consultationState"].get<int>(), 0);
        QCOMPARE(order["consultationContent"], Json("最近血压多少？"));
        expectRefusal("PUT", "inquiry/consultationContent",
                      Json{{"content", "又一个"}, {"flowId", id}}, "问诊问题正在等待用户确认");

        const QDateTime now = QDateTime::currentDateTime();
        const Json period{{"startDate", minuteText(now.addSecs(-100 * 60))},
                          {"endDate", minuteText(now.addSecs(-10 * 60))}};
        const std::string periodPath = "inquiryDuration/" + id + "/inquiry/duration";
        expectRefusal("PUT", periodPath, period, "用户尚未确认问诊问题，不能添加问诊时长");

        QCOMPARE(patient("reject", id).exitCode, 0);
        order = orderById(id);
        QCOMPARE(order["consultationState"].get<int>(), -1);
        QCOMPARE(order["content"][0]["state"].get<int>(), -1);
        QCOMPARE(patient("reject", id).exitCode, 1);  // nothing awaits the patient now
        QCOMPARE(console_
                     ->call("PUT", "inquiry/consultationContent",
                            Json{{"content", "请说明用药"}, {"flowId", id}})
                     .status,
                 200);
        QCOMPARE(patient("confirm", id).exitCode, 0);
        expectRefusal("PUT", "inquiry/consultationContent",
                      Json{{"content", "再问"}, {"flowId", id}}, "用户已确认问诊问题，不能再修改");

        expectRefusal("PUT", "inquiry/consultationResult",
                      Json{{"content", "结果"}, {"flowId", id}}, "订单当前不在填写问诊结果的阶段");
        QCOMPARE(console_->call("PUT", periodPath, period).status, 200);
        order = orderById(id);
        QCOMPARE(order["step"].get<int>(), 5);
        QCOMPARE(QString::fromStdString(order["duration"]["duration"].get<std::string>()),
                 QStringLiteral("1小时30分钟"));
        QVERIFY(order["duration"]["fee"].get<qint64>() > 0);
        QCOMPARE(order["duration"]["type"]["value"].get<int>(), 2);  // an inquiry service's terms
        QCOMPARE(order["inquiryPaymentState"]["value"].get<int>(), 1);
        expectRefusal("PUT", "inquiry/consultationResult",
                      Json{{"content", "结果"}, {"flowId", id}},
                      "问诊时长费用尚未支付，不能填写问诊结果");
        advance(id);  // the patient pays
        const ApiAnswer result = console_->call("PUT", "inquiry/consultationResult",
                                                Json{{"content", "按时服药"}, {"flowId", id}});
        QCOMPARE(result.status, 200);
        QCOMPARE(QString::fromStdString(result.message()), QStringLiteral("问诊结果已提交"));
        order = orderById(id);
        QCOMPARE(order["step"].get<int>(), 6);
        QCOMPARE(order["state"].get<int>(), 1);
        QCOMPARE(order["result"]["content"], Json("按时服药"));
        QCOMPARE(order["content"].size(), 2u);
        expectRefusal("PUT", "inquiry/consultationResult",
                      Json{{"content", "再写"}, {"flowId", id}}, "订单已结束，不能再修改");

        const CommandResult shown = BackendProcess::run(
            {"order", "show", "--data", backend_.dataDir(), QString::fromStdString(id)});
        QVERIFY(shown.out.contains("staff\tquestion"));
        QVERIFY(shown.out.contains("staff\tresult"));
        QVERIFY(shown.out.contains("command line\tquestion confirmed"));
    }

    void unknownOrdersAndBadIds() {
        expectRefusal("PUT", "inquiry/consultationContent",
                      Json{{"content", "问题"}, {"flowId", "nope"}}, "订单不存在", 404);
        expectRefusal("POST", "inquiry/allDoctor", Json{{"flowId", "nope"}}, "订单不存在", 404);
        QCOMPARE(console_
                     ->call("PUT", "inquiry/consultationResult",
                            Json{{"content", "x"}, {"flowId", "a/b"}})
                     .status,
                 400);
    }

    void recommendableDoctorsAreTheHospitalsDoctors() {
        const std::string id = createInquiryOrder(1);
        const ApiAnswer answer = console_->call("POST", "inquiry/allDoctor", Json{{"flowId", id}});
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body["result"].is_array());
        QVERIFY(!answer.body["result"].empty());
        const std::string hospital = orderById(id)["basicOrderInfo"]["hospitalName"];
        for (const Json& doctor : answer.body["result"]) {
            QCOMPARE(doctor["hospitalName"].get<std::string>(), hospital);
            for (const char* key : {"id", "name", "feeText", "departmentName", "departmentId",
                                    "hospitalArea", "hospitalId"})
                QVERIFY2(doctor[key].is_string(), key);
            QVERIFY(doctor["fee"].is_number_integer());
        }
    }

  private:
    std::string createInquiryOrder(int step, int patient = 3) {
        const CommandResult created = BackendProcess::run(
            {"order", "create", "--data", backend_.dataDir(), "--kind", "inquiry", "--step",
             QString::number(step), "--patient", QString::number(patient)});
        if (created.exitCode != 0) qWarning() << created.err;
        return created.out.left(created.out.indexOf('\t')).toStdString();
    }

    CommandResult patient(const char* answer, const std::string& id) {
        return BackendProcess::run(
            {"order", answer, "--data", backend_.dataDir(), QString::fromStdString(id)});
    }

    void advance(const std::string& id) {
        const CommandResult advanced = BackendProcess::run(
            {"order", "advance", "--data", backend_.dataDir(), QString::fromStdString(id)});
        QCOMPARE(advanced.exitCode, 0);
    }

    Json orderById(const std::string& id) {
        // Held in a variable: a range over call(...).body["result"] would walk
        // the list of an answer already destroyed, and read freed memory.
        const ApiAnswer answer = console_->call("GET", "order/inquiry/");
        for (const Json& order : answer.body["result"])
            if (order["id"] == id) return order;
        qWarning() << "no inquiry order" << QString::fromStdString(id) << answer.status
                   << QString::fromStdString(answer.text.substr(0, 300));
        return Json::object();
    }

    void expectRefusal(const std::string& method, const std::string& path, const Json& body,
                       const char* message, int status = 400) {
        const ApiAnswer answer = console_->call(method, path, body);
        QCOMPARE(answer.status, status);
        QCOMPARE(QString::fromStdString(answer.message()), QString::fromUtf8(message));
    }

    BackendProcess backend_;
    std::unique_ptr<SignedInClient> console_;
};

AGENT_TEST_MAIN(BackendInquiryOrderTest, Core)
#include "backend_inquiry_order_test.moc"
