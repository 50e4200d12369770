// The notice list and the notice form against the HTTPS fake back end, the
// form opened the way the list opens it (so it submits through the real
// calls); and the request log page's requests.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "console_fixture.h"
#include "envelope.h"
#include "global_config.h"
#include "held_answer.h"
#include "logcat/logcat_page_view_model.h"
#include "logcat/logcat_texts.h"
#include "notice/notice_manager_page_view_model.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "notice_samples.h"
#include "page/form_field.h"
#include "sealed_body.h"
#include "secure_reply.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Drives the view models without a window and judges them by their rows, the last snack bar text,
// the navigator's pages and the requests the fake back end recorded. init() loads a list of two
// notices, and the form tests reach their form through that list and find it as the navigator's
// top page. A submit that succeeds takes the form off the navigator, and after an edit the list is
// fetched again. Answers arrive asynchronously, so the tests wait with QTRY macros or signal
// spies, and use staysQuiet() to show that nothing was sent.
const QString kNotices = QStringLiteral("/manager/notice/");
const QString kStateChange = QStringLiteral("/manager/notice/stateChange");
const QString kUpload = QStringLiteral("/api/upload");
const QString kLogcat = QStringLiteral("/manager/logcat");
const QString kStored = QStringLiteral("https://cdn.example/images/a.png");
const QString kSucceeded = QStringLiteral("操作成功");

// Builds the result of an upload answer: one entry per name, in the order given. The tests use the
// number of entries and their order to steer what the form does next; an empty list gives an empty
// array, an upload that names no file.
Json uploadResult(const QStringList& fileNames) {
    Json list = Json::array();
    for (const QString& name : fileNames)
        list.push_back({{"eTag", "e"}, {"fileName", toStdString(name)}, {"success", true}});
    return list;
}

}  // namespace

class NoticePagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { fixture.setUp(); }
    void cleanupTestCase() { fixture.tearDown(); }

    // The answers are registered before the view model is made, because making it already starts
    // the first GET: the rows arrive without a reload() call.
    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-n"));
        fixture.pushFirstPage();
        // The tests lean on this pair: n-1 is switched on and so opens no edit form, n-2 is
        // switched off and can be edited. Both carry one stored picture.
        fixture.answerSecured("GET", kNotices,
                              Json::array({noticeJson("n-1", "春节安排", true, {kStored}),
                                           noticeJson("n-2", "停诊通知", false, {kStored})}));
        // Default successes for creating (PUT) and editing (POST); a test that needs a refusal
        // registers its own answer over them. The edit test expects that the message given here is
        // not shown.
        fixture.answerSecured("PUT", kNotices, nullptr, "添加成功");
        fixture.answerSecured("POST", kNotices, nullptr, "修改成功");
        list = std::make_unique<NoticeManagerPageViewModel>();
        QTRY_COMPARE(list->rows()->count(), 2);
        // Read only after both rows are in, so that the first load is counted and reloads() starts
        // at 0 in each test.
        firstLoads = fixture.requestCount("GET", kNotices);
    }
    // The view model goes before the next init() resets the fixture, and before tearDown() after
    // the last test.
    void cleanup() { list.reset(); }

    void rowsShowEveryPictureAtItsAddress() {
        fixture.answerSecured(
            "GET", kNotices,
            Json::array({noticeJson("n-3", "多图", false, {kStored, "images/b.png"}),
                         noticeJson("n-4", "无图", false, {})}));
        // The spy has to be connected before reload(). Waiting for the signal, not for a row
        // count, matters here because the old list also has two rows.
        QSignalSpy answered(list.get(), &ListPageViewModel::answered);
        list->reload();
        QVERIFY(answered.wait());
        KeyedListModel& rows = *list->rows();
        // A full address is kept as it is, while the relative "images/b.png" is resolved through
        // GlobalConfig::imageUri().
        QCOMPARE(rows.value(0, "images").toStringList(),
                 QStringList({kStored, GlobalConfig::imageUri("images/b.png")}));
        QCOMPARE(rows.value(0, "content").toString(), QStringLiteral("多图的正文。"));
        // A notice without pictures gives an empty list for the role, not a list with one empty
        // address.
        QCOMPARE(rows.value(1, "images").toStringList(), QStringList());
    }

    // "操作成功" shows once the reloaded list is in, not before; the reload
    // waits the switch's pause.
    void aSwitchSaysSoOnlyAfterTheReload() {
        fixture.answerSecured("POST", kStateChange, nullptr);
        // Holds back the answer to the reload, which opens a stretch of time in which the switch
        // has been accepted but the new list is not in yet.
        Gate gate;
        // Sealed up front and captured by value together with the waiter, so the callback, which
        // blocks until the gate opens, uses nothing of the fixture while the test goes on.
        const QByteArray reloaded =
            securedOkBody(Json::array({noticeJson("n-1", "春节安排", false),
                                       noticeJson("n-2", "停诊通知", false)}),
                          fixture.sharedKey());
        fixture.backend().answerWith("GET", kNotices,
                                     [wait = gate.waiter(), reloaded](const RecordedRequest&) {
                                         wait();
                                         Answer answer;
                                         answer.body = reloaded;
                                         return answer;
                                     });
        QElapsedTimer timer;
        timer.start();
        list->changeState("n-1", false);
        // The request is counted although its answer is still held, so the checks up to
        // gate.open() run in the middle of the reload.
        QTRY_COMPARE(reloads(), 1);
        // A lower bound: the timer started before changeState(), so the elapsed time holds the
        // round trip of the POST as well as the pause.
        QVERIFY(timer.elapsed() >= 200);
        QCOMPARE(ConsoleFixture::lastSnackBar(), QString());
        QCOMPARE(list->rows()->value(0, "enable").toBool(), true);  // the switch has not moved

        gate.open();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), kSucceeded);
        QCOMPARE(list->rows()->value(0, "enable").toBool(), false);
        // value(0) gives a default request if none was recorded; opening it then fails at the
        // QVERIFY below instead of reading past the end of the list.
        const std::optional<Json> sent = openSealedBody(
            fixture.requests("POST", kStateChange).value(0).body, fixture.sharedKey());
        QVERIFY(sent);
        QCOMPARE(toQString(dumpJson(*sent)), QStringLiteral("{\"id\":\"n-1\",\"state\":false}"));
    }

    void aRefusedSwitchSaysWhyAndReloadsNothing() {
        fixture.answerFailure("POST", kStateChange, "新闻不存在");
        list->changeState("n-2", true);
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("新闻不存在"));
        // 400 ms is longer than the pause of at least 200 ms that a successful switch leaves
        // before its reload, so a reload started by mistake would still fall inside the wait.
        QVERIFY(fixture.staysQuiet(400));
        QCOMPARE(reloads(), 0);
    }

    void deleteTellsItsDialogAndReloads_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("snackBar");
        QTest::addColumn<int>("reloads");
        QTest::newRow("deleted: the list reloads") << true << QString() << 1;
        // The back end's answer does carry a reason, but for a delete the snack bar shows the
        // fixed text. A refused switch, by contrast, shows the reason itself.
        QTest::newRow("refused: 操作失败, not the message") << false << "操作失败" << 0;
    }
    void deleteTellsItsDialogAndReloads() {
        QFETCH(bool, succeeds);
        QFETCH(QString, snackBar);
        QFETCH(int, reloads);
        if (succeeds)
            fixture.answerSecured("DELETE", kNotices, true, "删除成功");
        else
            fixture.answerFailure("DELETE", kNotices, "新闻已上架，请先下架再删除");
        // The signal comes after a refusal as well as after a success, and its first argument is
        // the id that was passed in, so a dialog can recognise the end of its own request.
        QSignalSpy finished(list.get(), &NoticeManagerPageViewModel::deleteFinished);
        const int depth = fixture.navigator().depth();
        QCOMPARE(list->deleteQuestion("n-2"), QStringLiteral("是否删除停诊通知？"));
        list->deleteNotice("n-2");
        QVERIFY(finished.wait());
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("n-2"));
        // The fetched column hides the method of the same name, hence this->.
        QTRY_COMPARE(this->reloads(), reloads);
        QCOMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        // The answer closes the dialog only: no page leaves the navigator.
        QCOMPARE(fixture.navigator().depth(), depth);
        const std::optional<Json> sent =
            openSealedBody(fixture.requests("DELETE", kNotices).value(0).body, fixture.sharedKey());
        QVERIFY(sent);
        QCOMPARE(toQString(dumpJson(*sent)), QStringLiteral("{\"deleteId\":\"n-2\"}"));
    }

    // Two notices sharing an id and one without: a row's edit form and
    // delete question are those of the notice it shows.
    void aRowActsOnTheNoticeItShows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("first of a repeated id") << 0 << QStringLiteral("甲");
        QTest::newRow("second of a repeated id") << 1 << QStringLiteral("乙");
        QTest::newRow("without an id") << 2 << QStringLiteral("丙");
    }
    void aRowActsOnTheNoticeItShows() {
        QFETCH(int, row);
        QFETCH(QString, title);
        // Built with an empty id and then stripped of the key, so the entry has no id at all
        // rather than an empty one.
        Json withoutId = noticeJson("", "丙", false);
        withoutId.erase("id");
        fixture.answerSecured("GET", kNotices,
                              Json::array({noticeJson("n-7", "甲", false),
                                           noticeJson("n-7", "乙", false), withoutId}));
        QSignalSpy answered(list.get(), &ListPageViewModel::answered);
        list->reload();
        QVERIFY(answered.wait());
        // Rows are addressed by their key, not by the notice's id. Rows 0 and 1 both have the id
        // n-7, so their keys must differ for the question and the form to show 甲 for one and 乙 for
        // the other.
        const QString key = list->rows()->keyAt(row);
        QCOMPARE(list->rows()->value(row, "title").toString(), title);
        QCOMPARE(list->deleteQuestion(key),
                 QStringLiteral("是否删除") + title + QStringLiteral("？"));
        auto* form = openEditForm(key);
        QVERIFY(form);
        QCOMPARE(form->titleField()->text(), title);
    }

    void aSwitchedOnNoticeOpensNoForm() {
        const int depth = fixture.navigator().depth();
        list->openEditForm("n-1");
        QCOMPARE(fixture.navigator().depth(), depth);
        // The switched-off notice is the counterpart: it shows that a form which does open raises
        // the depth by one, and that it does so before the call returns.
        list->openEditForm("n-2");
        QCOMPARE(fixture.navigator().depth(), depth + 1);
    }

    void editingWithoutTouchingPicturesUploadsNothingAndSaysNothing() {
        auto* form = openEditForm("n-2");
        QCOMPARE(form->pageTitle(), QStringLiteral("编辑新闻消息"));
        QCOMPARE(form->titleField()->text(), QStringLiteral("停诊通知"));
        // True means that the submit has started. Its outcome comes later and shows in the form
        // leaving the navigator or in a snack bar.
        QVERIFY(form->submit());
        // The form closes and the list reloads; the saved notice shows there,
        // with no message.
        QTRY_VERIFY(!top());
        QCOMPARE(ConsoleFixture::lastSnackBar(), QString());
        QCOMPARE(fixture.backend().requestCount(kUpload), 0);
        QCOMPARE(sentNotice("POST"),
                 QStringLiteral(
                     "{\"id\":\"n-2\",\"title\":\"停诊通知\",\"content\":\"停诊通知的正文。\","
                     "\"images\":[\"https://cdn.example/images/a.png\"]}"));
        QTRY_COMPARE(reloads(), 1);
    }

    // Added and removed pictures are edits as a typed field is: leaving
    // then asks.
    void aChangedPictureListMakesTheFormDirty() {
        // Dirty is a comparison with the pictures the form started with, not a record of having
        // been touched. The new picture sits at index 1 behind the stored one, so removing index 1
        // restores the first state and clears the flag, while removing index 0 leaves an empty
        // list and sets it again.
        auto* form = openEditForm("n-2");
        QSignalSpy dirtyChanged(form, &FormViewModel::dirtyChanged);
        QVERIFY(!form->dirty());
        form->addImage(QUrl::fromLocalFile(pictureFile("新图.png")));
        QVERIFY(form->dirty());
        form->removeImage(1);
        QVERIFY(!form->dirty());
        form->removeImage(0);
        QVERIFY(form->dirty());
        // One signal per change of the flag: dirty, clean, dirty.
        QCOMPARE(dirtyChanged.size(), 3);
    }

    void anAddedPictureIsUploadedAndSentLast() {
        // The upload's answer is a plain envelope, unlike the sealed answers of the notice calls.
        fixture.answerPlain("POST", kUpload, uploadResult({"images/new.png"}));
        auto* form = openEditForm("n-2");
        const QString picked = pictureFile("新图.png");
        form->addImage(QUrl::fromLocalFile(picked));
        // Until the submit, a picked picture is listed by its local path next to the stored
        // address.
        QCOMPARE(form->images(), QStringList({kStored, picked}));
        QVERIFY(form->submit());
        QTRY_VERIFY(!top());
        const QList<RecordedRequest> uploads = fixture.requests("POST", kUpload);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].parts.size(), 1);
        QCOMPARE(uploads[0].parts[0].name, QStringLiteral("images"));
        // The picked file's own name does not reach the notice. The address is made from the name
        // the back end returned, images/new.png.
        QCOMPARE(sentNotice("POST"),
                 QStringLiteral(
                     "{\"id\":\"n-2\",\"title\":\"停诊通知\",\"content\":\"停诊通知的正文。\","
                     "\"images\":[\"https://cdn.example/images/a.png\",\"%1\"]}")
                     .arg(GlobalConfig::imageUri("images/new.png")));
    }

    // Picked files go in one request; their addresses follow the stored ones
    // in the order the back end returned them.
    void pickedFilesGoInOneUploadInTheirOrder() {
        fixture.answerPlain("POST", kUpload, uploadResult({"images/1.png", "images/2.png"}));
        auto* form = openCreateForm();
        form->setTitle("新闻");
        form->setContent("正文");
        const QString first = pictureFile("1.png");
        const QString second = pictureFile("2.png");
        // Added as file, stored address, file. The body expected below has the stored address
        // first and then both uploads, so the mixed order of the tiles is not what is sent.
        form->addImage(QUrl::fromLocalFile(first));
        form->addImage(QUrl(kStored));
        form->addImage(QUrl::fromLocalFile(second));
        QVERIFY(form->submit());
        QTRY_VERIFY(!top());
        const QList<RecordedRequest> uploads = fixture.requests("POST", kUpload);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].parts.size(), 2);
        // The part carries the bare file name, without the directory the picture was picked from.
        QCOMPARE(uploads[0].parts[0].fileName, QStringLiteral("1.png"));
        QCOMPARE(uploads[0].parts[1].fileName, QStringLiteral("2.png"));
        // Create mode sends no id.
        QCOMPARE(sentNotice("PUT"),
                 QStringLiteral("{\"title\":\"新闻\",\"content\":\"正文\",\"images\":[\"") +
                     kStored + "\",\"" + GlobalConfig::imageUri("images/1.png") + "\",\"" +
                     GlobalConfig::imageUri("images/2.png") + "\"]}");
    }

    void equalTilesGoTogether() {
        auto* form = openCreateForm();
        const QString other = QStringLiteral("https://cdn.example/images/b.png");
        for (const QString& image : {kStored, other, kStored}) form->addImage(QUrl(image));
        // Connected after the three additions, so it counts only what the removal emits: one
        // signal, although two tiles go.
        QSignalSpy changed(form, &NoticeNewOrEditPageViewModel::imagesChanged);
        // Tiles are matched by address. Index 2 holds the same address as index 0, so both go and
        // only the other picture is left.
        form->removeImage(2);
        QCOMPARE(form->images(), QStringList({other}));
        QCOMPARE(changed.count(), 1);
        form->addImage(QUrl());  // a cancelled picker changes nothing
        QCOMPARE(form->images(), QStringList({other}));
    }

    void noPictureSendsNothing() {
        auto* form = openEditForm("n-2");
        form->removeImage(0);
        // The picture check happens inside submit(), which returns false and leaves the form open.
        QVERIFY(!form->submit());
        QCOMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("请添加图片"));
        QVERIFY(fixture.staysQuiet());
        QVERIFY(top());
    }

    // The title is checked on every edit, the body from the first submit on.
    void emptyFieldsStopTheSubmit() {
        auto* form = openCreateForm();
        form->addImage(QUrl(kStored));
        // An edit that leaves the body empty shows no error yet, because no submit has been tried.
        form->setContent("");
        QCOMPARE(form->contentField()->error(), QString());
        // Filled and emptied again, which is an edit that ends in an empty title and brings its
        // error at once.
        form->setTitle("标题");
        form->setTitle("");
        QCOMPARE(form->titleField()->error(), QStringLiteral("请输入新闻标题"));
        // The refused submit switches on the body's check; the two edits that follow then clear
        // both errors.
        QVERIFY(!form->submit());
        QCOMPARE(form->contentField()->error(), QStringLiteral("请输入新闻正文"));
        form->setTitle("标题");
        form->setContent("正文");
        QCOMPARE(form->titleField()->error(), QString());
        QCOMPARE(form->contentField()->error(), QString());
        QVERIFY(fixture.staysQuiet());
    }

    // A failed upload, a partial one, or a picked file that cannot be read
    // stops the submit: the notice is not sent without its pictures, the
    // form stays with everything in it, and a second try works.
    void aFailedUploadSendsNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("snackBar");
        const QString failed = QStringLiteral("图片上传失败，新闻未提交，请重试");
        QTest::newRow("refused") << 400 << errorEnvelope(400, "仅支持 PNG、JPEG、GIF 或 WebP 图片")
                                 << true << failed;
        QTest::newRow("no answer") << 500 << QByteArray("oops") << true << failed;
        QTest::newRow("no file named") << 200 << okEnvelope(Json::array()) << true << failed;
        // Two files go up and one name comes back. With a name missing, the form cannot give each
        // picture its address, so this counts as a failure although the answer itself reports
        // success.
        QTest::newRow("fewer files than sent")
            << 200 << okEnvelope(uploadResult({"images/1.png"})) << true << failed;
        // The answer would be a complete success with two names, but it is not asked for: the
        // unreadable file stops the submit before any upload starts.
        QTest::newRow("unreadable file") << 200 << okEnvelope(uploadResult({"images/1.png", "x"}))
                                         << false << QStringLiteral("无法读取图片：gone.png");
    }
    void aFailedUploadSendsNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, readable);
        QFETCH(QString, snackBar);
        fixture.backend().answer("POST", kUpload, status, answer);
        auto* form = openEditForm("n-2");
        const QString first = pictureFile("1.png");
        // gone.png is a path in the same directory at which no file is ever created.
        const QString second = readable ? pictureFile("2.png") : directory.filePath("gone.png");
        form->addImage(QUrl::fromLocalFile(first));
        form->addImage(QUrl::fromLocalFile(second));
        const QStringList before = form->images();
        const bool started = form->submit();
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), snackBar);
        QTRY_VERIFY(!form->submitting());
        // The files are read inside submit(), so an unreadable one makes it return false, whereas
        // a failing upload is known only after submit() has returned true.
        QCOMPARE(started, readable);
        QCOMPARE(fixture.requestCount("POST", kUpload), readable ? 1 : 0);
        QCOMPARE(fixture.requestCount("POST", kNotices), 0);
        // The list still holds the local paths, even in the row where one of the files was given a
        // name, so the next submit has everything it needs.
        QCOMPARE(form->images(), before);
        QCOMPARE(top(), form);

        if (!readable) return;
        // Replaces the failing answer with one name per file. The retry sends both files again,
        // which brings the upload count to 2: nothing from the first attempt is reused.
        fixture.answerPlain("POST", kUpload, uploadResult({"images/1.png", "images/2.png"}));
        QVERIFY(form->submit());
        QTRY_VERIFY(!top());
        QCOMPARE(fixture.requestCount("POST", kUpload), 2);
    }

    void aRefusedSubmitKeepsTheForm() {
        fixture.answerFailure("POST", kNotices, "新闻已上架，请先下架再编辑");
        auto* form = openEditForm("n-2");
        QVERIFY(form->submit());
        QTRY_COMPARE(ConsoleFixture::lastSnackBar(), QStringLiteral("新闻已上架，请先下架再编辑"));
        // The form has to leave its submitting state after a refusal, or the user could not try
        // again.
        QTRY_VERIFY(!form->submitting());
        QCOMPARE(top(), form);
        QCOMPARE(form->titleField()->text(), QStringLiteral("停诊通知"));
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(reloads(), 0);  // onResult heard no success
    }

    void leavingByTheBackActionSendsNothing() {
        auto* form = openEditForm("n-2");
        // Leaving hands back an empty QVariant as the page's result, and the list does not take
        // that for a saved notice: no reload follows.
        fixture.navigator().popPage(form, QVariant());
        QTRY_VERIFY(!top());
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.backend().requestCount(), firstLoads);  // the list's first load only
    }

    // The request log sends nothing before a range, then the range's texts.
    void logcatSendsTheChosenDays_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("body");
        // The range covers whole days, from 00:00:00 of the first to 23:59:59 of the last, so
        // choosing the same day twice still spans a full day.
        QTest::newRow("one day")
            << "2024-03-05"
            << "2024-03-05"
            << "{\"start\":\"2024-03-05 00:00:00\",\"end\":\"2024-03-05 23:59:59\"}";
        QTest::newRow("October to December")
            << "2024-10-01"
            << "2024-12-31"
            << "{\"start\":\"2024-10-01 00:00:00\",\"end\":\"2024-12-31 23:59:59\"}";
    }
    void logcatSendsTheChosenDays() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, body);
        fixture.answerSecured("POST", kLogcat, Json::array({{{"status", 200}}}));
        // Unlike the notice list, this view model sends nothing when it is made; the first request
        // comes from chooseRange().
        LogcatPageViewModel page;
        QVERIFY(fixture.staysQuiet());
        QCOMPARE(fixture.requestCount("POST", kLogcat), 0);
        QVERIFY(!page.hasRange());

        QVERIFY(page.chooseRange(first, last));
        QTRY_COMPARE(page.rows()->count(), 1);
        // Read with bodyOf() and not opened with the shared key, because the log request is sent
        // unsealed while its answer is sealed.
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kLogcat).value(0)), body);
        // A pull asks again for the same days.
        page.reload();
        QTRY_COMPARE(fixture.requestCount("POST", kLogcat), 2);
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kLogcat).value(1)), body);
    }

    // An export of the log holds a column per field and the whole bodies,
    // however few lines a row shows of them.
    void logcatExportsEveryFieldAndWholeBodies() {
        // Quotes and line feeds inside the body make the CSV quoting matter: without it, this one
        // entry would break up into several lines.
        const QString longBody =
            QStringLiteral("{\"a\":1,\n\"b\":2,\n\"c\":3,\n\"d\":4,\n\"e\":5}");
        Json entry = Json::object();
        entry["status"] = 429;
        entry["requestUrl"] = "/api/login/mgr";
        entry["requestMethod"] = "POST";
        entry["requestIp"] = "127.0.0.1";
        entry["requestPort"] = 51234;
        entry["serverPort"] = 8443;
        // The duration is the difference of the two times: from 09:30:00.125 to 09:30:01.140 is
        // 1015 ms, the fifth column of the expected row.
        entry["requestTime"] = "2024-03-05 09:30:00.125";
        entry["respondTime"] = "2024-03-05 09:30:01.140";
        entry["requestContent"] = longBody.toStdString();
        entry["respondContent"] = "{\"message\":\"稍后再试\"}";
        // An entry with a single field, whose time cannot be parsed. The text is exported as it
        // stands, the duration stays blank, the missing status becomes 0, and the missing client
        // address and port become ":0".
        Json unreadableTimes = Json::object();
        unreadableTimes["requestTime"] = "上午";
        fixture.answerSecured("POST", kLogcat, Json::array({entry, unreadableTimes}));
        LogcatPageViewModel page;
        QVERIFY(page.chooseRange("2024-03-05", "2024-03-05"));
        QTRY_COMPARE(page.rows()->count(), 2);
        // A quoted CSV field doubles each quote inside it. The copy is needed because replace()
        // changes the string in place and longBody is const.
        const QString quotedBody =
            QStringLiteral("\"") + QString(longBody).replace("\"", "\"\"") + "\"";
        // The bytes in front are the UTF-8 byte order mark, by which spreadsheet programs
        // recognise the encoding. Records end in CR LF, while the line feeds inside a quoted body
        // stay as they are.
        const QByteArray expected =
            QByteArrayLiteral("\xEF\xBB\xBF") +
            (QStringLiteral(
                 "时间,方法,地址,状态,耗时（毫秒）,客户端地址,请求,响应\r\n"
                 "2024-03-05 09:30:00.125,POST,/api/login/mgr,429,1015,127.0.0.1:51234,") +
             quotedBody +
             QStringLiteral(",\"{\"\"message\"\":\"\"稍后再试\"\"}\"\r\n"
                            "上午,,,0,,:0,,\r\n"))
                .toUtf8();
        QCOMPARE(page.table()->csv(), expected);
    }

    void logcatRefusesDaysOutsideThePicker_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QDate today = QDate::currentDate();
        QTest::newRow("before 2024") << "2023-12-31"
                                     << "2024-01-02";
        // Made from the current date, because the upper limit moves with it. The start, today, is
        // inside the limit, so only the end can be what is refused.
        QTest::newRow("after today")
            << today.toString(Qt::ISODate) << today.addDays(1).toString(Qt::ISODate);
        QTest::newRow("end before start") << "2024-03-05"
                                          << "2024-03-04";
        QTest::newRow("no date") << ""
                                 << "2024-03-04";
    }
    void logcatRefusesDaysOutsideThePicker() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        LogcatPageViewModel page;
        QVERIFY(!page.chooseRange(first, last));
        // A refused range leaves nothing behind that a later reload could send.
        QVERIFY(!page.hasRange());
        QVERIFY(fixture.staysQuiet());
    }

  private:
    ConsoleFixture fixture;
    std::unique_ptr<NoticeManagerPageViewModel> list;
    // Removed with its contents when the test object is destroyed; pictureFile() writes here.
    QTemporaryDir directory;
    int firstLoads = 0;

    // List requests since the first load.
    int reloads() const { return fixture.requestCount("GET", kNotices) - firstLoads; }

    // Gives null when the top page is not a notice form, which is how the tests see that a form
    // has closed.
    NoticeNewOrEditPageViewModel* top() { return fixture.top<NoticeNewOrEditPageViewModel>(); }
    // Null if the list opened no form, as for a notice that is switched on.
    NoticeNewOrEditPageViewModel* openEditForm(const QString& id) {
        list->openEditForm(id);
        return top();
    }
    NoticeNewOrEditPageViewModel* openCreateForm() {
        list->openCreateForm();
        return top();
    }
    // Writes a few bytes that only begin like a PNG. That is enough here, since no test in this
    // class decodes a picture. The file is flushed and closed when QFile goes out of scope; an
    // empty path means that it could not be created.
    QString pictureFile(const QString& name) {
        QFile file(directory.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write("\x89PNG picture bytes");
        return file.fileName();
    }
    // The notice request of that method, opened.
    QString sentNotice(const QString& method) {
        const QList<RecordedRequest> sent = fixture.requests(method, kNotices);
        // A wrong number of requests comes back as text, such as "0 requests" or "2 requests", so
        // the caller's QCOMPARE fails and prints what happened. It also makes a notice that was
        // sent twice fail.
        if (sent.size() != 1) return QStringLiteral("%1 requests").arg(sent.size());
        const std::optional<Json> opened = openSealedBody(sent[0].body, fixture.sharedKey());
        return opened ? toQString(dumpJson(*opened)) : QStringLiteral("not sealed");
    }
};

AGENT_TEST_MAIN(NoticePagesTest, Core)
#include "notice_pages_test.moc"
