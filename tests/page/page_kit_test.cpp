// The page kit's pieces without a back end: a list page fed by hand-made
// answers (states, newest request wins), the page actions, the form's press
// policy, the shared validators and completeness from the field tables.
#include <QSignalSpy>
#include <QTest>

#include "entity/department_respond_entity.h"
#include "manual_pause_clock.h"
#include "page/complete_entity.h"
#include "page/form_view_model.h"
#include "page/list_page_view_model.h"
#include "page/page_actions.h"
#include "page/validators.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

// changeTexts_data uses this type as a column, and Qt's test data columns need a type the
// meta-type system knows.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The code follows the success flag, and the result stays unset unless a caller passes one. An
// answer without a result thus differs from one whose result is an empty array.
Resp answer(bool success, const QString& message, std::optional<Json> result = std::nullopt) {
    Resp resp;
    resp.success = success;
    resp.code = success ? 200 : 400;
    resp.message = message;
    resp.result = std::move(result);
    return resp;
}

// A list page whose requests the test answers: rows are the result's texts.
class ProbeList : public ListPageViewModel {
  public:
    // The single "id" given here matches the one value per row that rowsOf returns; keyAt(0) in
    // theNewestRequestWins reads that value back.
    ProbeList() : ListPageViewModel({"id"}, QStringLiteral("无"), nullptr) {}
    // One promise per fetch, in request order, so sent[n] belongs to the page's request n counted
    // from zero. Tests may settle them in a different order, and the list's size doubles as the
    // number of requests made.
    QList<Promise<Resp>> sent;

  protected:
    Pending<Resp> fetch() override {
        // The promise is stored before its pending half is handed out, so the page stays loading
        // until a test settles it.
        sent.append(Promise<Resp>());
        return sent.last().pending();
    }
    QList<QVariantList> rowsOf(const Resp& resp) override {
        QList<QVariantList> rows;
        // A result that is unset yields no rows. value_or returns a temporary, which the range-for
        // keeps alive for the whole loop.
        for (const Json& id : resp.result.value_or(Json::array()))
            rows.append({toQString(id.get<std::string>())});
        return rows;
    }
};

// A form whose commit the test answers.
class ProbeForm : public FormViewModel {
  public:
    explicit ProbeForm(RespHandler onResult) : FormViewModel(std::move(onResult), nullptr) {
        // This validator makes validateAll refuse a fresh form, so tests that expect a commit must
        // edit the name first.
        name = addField({}, validators::requiredText(QStringLiteral("请输入名称")));
    }
    FormField* name;
    QList<Promise<Resp>> commits;
    Promise<QStringList> upload;

    bool submit() override {
        // The order matters: a form with an invalid name stops at validateAll and does not start a
        // commit. beginCommit then refuses while another commit is open, after a success and after
        // leaving.
        if (!validateAll() || !beginCommit()) return false;
        commits.append(Promise<Resp>());
        finishCommit(commits.last().pending());
        return true;
    }
    // The two-step variant: beginCommit holds the form from the press on, through the upload and
    // the commit. The commit's promise is created inside the callback, so an empty commits list
    // proves that the second step did not run.
    bool submitAfterUpload() {
        if (!validateAll() || !beginCommit()) return false;
        commitAfter(upload.pending(), QStringLiteral("上传失败"), [this](const QStringList&) {
            commits.append(Promise<Resp>());
            return commits.last().pending();
        });
        return true;
    }
};

// The service is one shared instance, so this reads the newest message from whichever object
// showed it, and an empty text when none was shown since init.
QString lastSnackBar() {
    return SnackBarService::instance().last();
}

}  // namespace

// The slots ending in _data fill the table for the slot of the same name, which Qt then runs once
// per row.
class PageKitTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt calls init before each test function and each data row. The snack bar service outlives
    // them all, so without the clearing a message from an earlier test could satisfy or break a
    // later check.
    void init() { SnackBarService::instance().clearHistory(); }

    void listStates() {
        ProbeList page;
        QSignalSpy states(&page, &ListPageViewModel::stateChanged);
        page.reload();
        QVERIFY(page.loading());
        // An open request is not an empty list: the empty state has to wait for an answer that
        // brings no rows.
        QVERIFY(!page.empty());

        // The QTRY macros run the event loop until the check holds or times out, which gives the
        // page a chance to handle the answer.
        page.sent[0].resolve(answer(true, "ok", Json::array()));
        QTRY_VERIFY(page.empty());
        QVERIFY(!page.loading());

        page.reload();
        page.sent[1].resolve(answer(false, QString()));
        QTRY_COMPARE(page.failureText(), Resp::busy().message);  // no message of its own
        QVERIFY(!page.loading());
        QVERIFY(!page.empty());

        page.reload();
        // The reason given to fail is not shown to the user; the page falls back to the same busy
        // text as for an answer without a message.
        page.sent[2].fail(QStringLiteral("decoding failed"));
        QTRY_COMPARE(page.failureText(), Resp::busy().message);
        QVERIFY(!page.loading());

        // An unreadable result is a failure too.
        page.reload();
        // The answer itself reports success, but rowsOf asks for text and finds the number 42, so
        // the conversion throws. The page has to turn that into a failure and still leave the
        // loading state.
        page.sent[3].resolve(answer(true, "ok", Json(42)));
        QTRY_COMPARE(page.failureText(), Resp::busy().message);
        QVERIFY(!page.loading());
        QVERIFY(states.size() > 0);
    }

    // The table counts rows only once a load brought them: loading or failed
    // at first, there is no count ("共 0 行" would claim an empty list); a
    // failed reload keeps the rows it had and their count.
    void theRowCountWaitsForLoadedRows() {
        ProbeList page;
        QCOMPARE(page.table()->countText(), QString());
        page.reload();
        // A refusal that carries its own message shows that message, unlike the fail further down,
        // which shows the busy text.
        page.sent[0].resolve(answer(false, QStringLiteral("服务异常")));
        QTRY_COMPARE(page.failureText(), QStringLiteral("服务异常"));
        QCOMPARE(page.table()->countText(), QString());

        page.reload();
        page.sent[1].resolve(answer(true, "ok", Json::array({"a", "b"})));
        QTRY_COMPARE(page.table()->countText(), QStringLiteral("共 2 行"));

        page.reload();
        page.sent[2].fail(QStringLiteral("unreachable"));
        QTRY_COMPARE(page.failureText(), Resp::busy().message);
        QCOMPARE(page.table()->countText(), QStringLiteral("共 2 行"));
    }

    void theNewestRequestWins() {
        ProbeList page;
        page.reload();
        // Two requests are now open: sent[0] is the older and sent[1] the newer.
        page.reload();
        page.sent[1].resolve(answer(true, "ok", Json::array({"new"})));
        QTRY_COMPARE(page.rows()->count(), 1);
        // The outdated answer arrives last and carries two rows, so accepting it would change both
        // the count and the first key checked below.
        page.sent[0].resolve(answer(true, "ok", Json::array({"old", "older"})));
        QSignalSpy answered(&page, &ListPageViewModel::answered);
        // wait runs the event loop for up to 100 ms and returns false when no signal came. The
        // late answer thus gets time to do harm before the rows are compared.
        QVERIFY(!answered.wait(100));
        QCOMPARE(page.rows()->keyAt(0), QStringLiteral("new"));
        QCOMPARE(page.rows()->count(), 1);
    }

    void changeTexts_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<std::optional<QString>>("successText");
        QTest::addColumn<std::optional<QString>>("failureText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("requests");
        // An unset optional asks for the back end's own message; a set one replaces it, and the
        // "nothing" row uses that to show no message. The requests column counts the first reload
        // too: 2 means a reload followed the change, 1 that none did.
        const std::optional<QString> backEnd;
        QTest::newRow("success, the back end's message")
            << true << backEnd << backEnd << "已删除" << 2;
        QTest::newRow("success, a fixed text")
            << true << std::optional<QString>("删除成功") << backEnd << "删除成功" << 2;
        QTest::newRow("success, nothing")
            << true << std::optional<QString>("") << backEnd << "" << 2;
        QTest::newRow("failure, the back end's message")
            << false << backEnd << backEnd << "不能删除" << 1;
        QTest::newRow("failure, a fixed text")
            << false << backEnd << std::optional<QString>(operationFailedText())
            << operationFailedText() << 1;
    }
    void changeTexts() {
        QFETCH(bool, succeeds);
        QFETCH(std::optional<QString>, successText);
        QFETCH(std::optional<QString>, failureText);
        QFETCH(QString, shown);
        QFETCH(int, requests);
        ProbeList page;
        // This first request stays unanswered, so a second entry in sent can come only from the
        // reload after the change.
        page.reload();
        reloadAfterChange(
            &page, "7",
            [&] {
                return Pending<Resp>::resolved(answer(succeeds, succeeds ? "已删除" : "不能删除"));
            },
            {.success = successText, .failure = failureText});
        // In the failing rows the count is 1 from the start, so there it is the snack bar check
        // below that waits for the answer.
        QTRY_COMPARE(page.sent.size(), requests);
        QTRY_COMPARE(lastSnackBar(), shown);
    }

    // A switch reloads after the pause, then says so; a failed one says why
    // and starts no pause, so no reload follows.
    void switchThenReload() {
        // Time moves here only through advance, so the exact length of the pause can be tested
        // without waiting. Being declared before the page, the clock is also destroyed after it.
        ManualPauseClock clock;
        ProbeList page;
        page.reload();
        reloadAfterSwitch(&page, "7", [] { return Pending<Resp>::resolved(answer(true, "ok")); });
        QTRY_COMPARE(clock.waiting(), 1);  // the answer is handled: the pause runs
        // One millisecond short of the delay, neither the reload nor the message may have
        // happened; the last millisecond below brings both.
        clock.advance(kSwitchReloadDelayMs - 1);
        QCOMPARE(page.sent.size(), 1);
        QCOMPARE(lastSnackBar(), QString());
        clock.advance(1);
        QCOMPARE(page.sent.size(), 2);
        QCOMPARE(lastSnackBar(), operationSucceededText());

        reloadAfterSwitch(&page, "8",
                          [] { return Pending<Resp>::resolved(answer(false, "已下架")); });
        // Once the refusal's text is up the answer has been handled, so a pause, if one were
        // started, would show in the clock.
        QTRY_COMPARE(lastSnackBar(), QStringLiteral("已下架"));
        QCOMPARE(clock.waiting(), 0);
        clock.advance(kSwitchReloadDelayMs);
        QCOMPARE(page.sent.size(), 2);
    }

    // The pause is tied to the page: a page closed meanwhile reloads nothing.
    void aSwitchOutlivedByItsPageDoesNothing() {
        ManualPauseClock clock;
        auto page = std::make_unique<ProbeList>();
        reloadAfterSwitch(page.get(), "7",
                          [] { return Pending<Resp>::resolved(answer(true, "ok")); });
        // The page must not be destroyed before the pause runs, or the test would cover an
        // unanswered switch instead.
        QTRY_COMPARE(clock.waiting(), 1);
        page.reset();
        // Destroying the page takes its pause off the clock, so advancing past the delay finds
        // nothing to run.
        QCOMPARE(clock.waiting(), 0);
        clock.advance(kSwitchReloadDelayMs);
        // The snack bar outlives the page, so a success message from a leftover pause would show
        // up here.
        QCOMPARE(lastSnackBar(), QString());
    }

    // One commit at a time; none after a success or after leaving; the
    // opener hears every answer; a failure lets the user try again.
    void pressPolicy() {
        // Declared before the form because the handler refers to it and must not outlive it.
        QList<bool> heard;
        ProbeForm form([&heard](const Resp& resp) { heard.append(resp.success); });
        QVERIFY(!form.submit());  // the name is missing
        QCOMPARE(form.name->error(), QStringLiteral("请输入名称"));
        form.name->edit(QStringLiteral("骨科"));
        QCOMPARE(form.name->error(), QString());

        QVERIFY(form.submit());
        // The name is still valid, so it is beginCommit that refuses this second press while the
        // first commit is open; the single entry in commits confirms it.
        QVERIFY(!form.submit());
        QCOMPARE(form.commits.size(), 1);
        form.commits[0].resolve(answer(false, "重名"));
        QTRY_VERIFY(!form.submitting());
        QCOMPARE(lastSnackBar(), QStringLiteral("重名"));

        QSignalSpy closed(&form, &FormViewModel::closeRequested);
        QVERIFY(form.submit());
        form.commits[1].resolve(answer(true, "添加成功"));
        QVERIFY(closed.wait());
        // The form object still exists after asking to be closed, but the success bars another
        // commit.
        QVERIFY(!form.submit());
        QCOMPARE(form.commits.size(), 2);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(heard, (QList<bool>{false, true}));
    }

    void leavingDuringTheFirstStepSendsNothing() {
        ProbeForm form({});
        form.name->edit(QStringLiteral("骨科"));
        QVERIFY(form.submitAfterUpload());
        form.leave();
        // The upload still succeeds after the user has left. The form must end its submitting
        // state without running the callback that would create a commit.
        form.upload.resolve({QStringLiteral("https://x/p.png")});
        QTRY_VERIFY(!form.submitting());
        QVERIFY(form.commits.isEmpty());
        QVERIFY(!form.submitAfterUpload());
    }

    void aFailedFirstStepSaysSoAndSendsNothing() {
        ProbeForm form({});
        form.name->edit(QStringLiteral("骨科"));
        QVERIFY(form.submitAfterUpload());
        // The user sees the text passed to commitAfter, not this technical reason.
        form.upload.fail(QStringLiteral("no file"));
        QTRY_COMPARE(lastSnackBar(), QStringLiteral("上传失败"));
        QVERIFY(!form.submitting());
        QVERIFY(form.commits.isEmpty());
    }

    void validators_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // The two texts separate input that is no number, such as "12元", from a number below the
        // smallest amount, such as 0.001 against 0.01.
        const QString notANumber = QStringLiteral("请输入服务费用。如：200，199.98等");
        const QString tooSmall = QStringLiteral("请输入正确的服务费用。如：200，199.98等");
        QTest::newRow("yuan 0.01") << "yuan"
                                   << "0.01"
                                   << "";
        // A lone space counts as empty input, so it gets the prompt and not the number error.
        QTest::newRow("yuan empty") << "yuan"
                                    << " "
                                    << "请输入服务费用";
        QTest::newRow("yuan 12元") << "yuan"
                                   << "12元" << notANumber;
        QTest::newRow("yuan 0.001") << "yuan"
                                    << "0.001" << tooSmall;
        // The upper limit is inclusive: 999999.99 passes and 1000000 does not.
        QTest::newRow("yuan largest") << "yuan"
                                      << "999999.99"
                                      << "";
        QTest::newRow("yuan above the largest") << "yuan"
                                                << "1000000"
                                                << "服务费用不能超过999999.99元";
        QTest::newRow("percent 100") << "percent"
                                     << "100"
                                     << "";
        QTest::newRow("percent 1") << "percent"
                                   << " 1 "
                                   << "";
        QTest::newRow("percent empty") << "percent"
                                       << ""
                                       << "请输入服务折扣";
        // 0 and 101 lie just outside the inclusive range 1 to 100; 1.5 lies inside but is not
        // whole, and gets the same text.
        QTest::newRow("percent 0") << "percent"
                                   << "0"
                                   << "请输入正确的服务折扣。[1,100]";
        QTest::newRow("percent 101") << "percent"
                                     << "101"
                                     << "请输入正确的服务折扣。[1,100]";
        QTest::newRow("percent 1.5") << "percent"
                                     << "1.5"
                                     << "请输入正确的服务折扣。[1,100]";
        QTest::newRow("required empty") << "required"
                                        << ""
                                        << "请输入名称";
        QTest::newRow("required set") << "required"
                                      << "骨科"
                                      << "";
        // The ideographic space U+3000 counts as blank too, as users of Chinese input methods may
        // type it.
        QTest::newRow("required spaces only") << "required"
                                              << " \u3000 "
                                              << "请输入名称";
    }
    void validators() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, error);
        // An empty text from the validator means the input is accepted. yuanAmount receives just
        // the prompt for empty input and supplies its other errors itself, while wholePercent is
        // given both texts.
        const FormField::Validator check =
            kind == "yuan" ? validators::yuanAmount(QStringLiteral("请输入服务费用"))
            : kind == "percent"
                ? validators::wholePercent(QStringLiteral("请输入服务折扣"),
                                           QStringLiteral("请输入正确的服务折扣。[1,100]"))
                : validators::requiredText(QStringLiteral("请输入名称"));
        QCOMPARE(check(text), error);
    }

    // Completeness is read from the field tables, nested lists included; a
    // list result keeps every complete record and names each one left out.
    void completeness() {
        // Three gaps at different depths: the second doctor of d-1 lacks feeText, d-2 lacks its
        // name, and the last entry is no object at all.
        const Json departments = Json::parse(R"([
            {"id":"d-1","name":"内科","doctors":[
                {"id":"a","name":"王","fee":1,"feeText":"0.01"},
                {"id":"b","name":"李","fee":2}]},
            {"id":"d-2","doctors":[]},
            "not a record"])");
        // fromJson accepts the gap; firstUnsetField then finds it and gives its path, with list
        // positions counted from zero.
        const auto withGap = DepartmentRespondEntity::fromJson(departments[0]);
        QCOMPARE(firstUnsetField(withGap), std::optional<std::string>("doctors[1].feeText"));

        QStringList dropped;
        const QList<DepartmentRespondEntity> read = readCompleteList<DepartmentRespondEntity>(
            departments, [&](const std::string& record, const std::string& reason) {
                dropped.append(QString::fromStdString(record + ": " + reason));
            });
        // d-1 survives because its incomplete doctor is dropped from the nested list, while d-2
        // lacks a field of its own and goes as a whole.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].doctors->size(), 1);
        QCOMPARE(*read[0].doctors->at(0).id, QStringLiteral("a"));
        // One report per gap: the nested doctor first, as it belongs to the first department, then
        // d-2 and the stray text.
        QCOMPARE(dropped.size(), 3);
        QVERIFY(dropped[0].startsWith("DepartmentRespondDoctors"));
        QVERIFY(dropped[1].contains("\"name\""));
        QVERIFY(!firstUnsetField(read[0]));
        // A result that is not a list throws; returning an empty list would hide the decoding
        // failure.
        QVERIFY_THROWS_EXCEPTION(DecodeError, readCompleteList<DepartmentRespondEntity>(Json(1)));
    }
};

AGENT_TEST_MAIN(PageKitTest, Core)
#include "page_kit_test.moc"
