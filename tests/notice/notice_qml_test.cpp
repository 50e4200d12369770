// The notice and request log pages in a real window against the HTTPS fake
// back end, driven with the mouse. Any QML warning fails. Pictures load over
// verified TLS. With AGENT_SCREENSHOT_DIR set, each page's main state is
// saved there.
#include <QtQml/qqmlextensionplugin.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "app/application_window.h"
#include "console_fixture.h"
#include "envelope.h"
#include "held_answer.h"
#include "logcat/logcat_page_view_model.h"
#include "notice/notice_manager_page_view_model.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "notice_samples.h"
#include "page_window.h"
#include "picture_answer.h"
#include "quick_test_helpers.h"
#include "secure_reply.h"
#include "test_main.h"

// Shows each page's QML in a window with a real view model behind it, clicks items found by their
// object names, and compares QML properties with the view model and with the requests that
// arrived. For each test init() prepares the answers for the list and its pictures before it opens
// the window, and cleanup() closes that window again. Layout, animation, picture loading and
// answers all take time, so most steps wait for a state before they read or click. The plugin
// import comes first because a statically linked QML module is otherwise left out of the program.
Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

using namespace agent;

namespace {

// A window's first picture opens a verified TLS connection: seconds on a
// busy 2-core machine.
constexpr int kPictureTimeoutMs = 20000;

const QString kNotices = QStringLiteral("/manager/notice/");
const QString kLogcat = QStringLiteral("/manager/logcat");

// Numbers start at 1 and have to match the paths that init() registers, /images/1.png to
// /images/5.png. The full address comes from the running back end, so it cannot be a constant.
QString pictureAddress(const FakeBackend& backend, int i) {
    return backend.url(QStringLiteral("/images/%1.png").arg(i)).toString();
}

// Three notices with 3, 1 and 2 pictures, six in all, with picture 1 used twice. noticeList()
// waits for exactly that number, so change both together.
Json demoNotices(const FakeBackend& backend) {
    const auto pictures = [&backend](std::initializer_list<int> numbers) {
        QStringList list;
        for (int i : numbers) list << pictureAddress(backend, i);
        return list;
    };
    Json list = Json::array();
    list.push_back(noticeJson("n-1", "春节期间代办服务安排", true, pictures({1, 2, 3})));
    list.push_back(noticeJson("n-2", "新增远程问诊服务", false, pictures({4})));
    list.push_back(noticeJson("n-3", "系统维护通知", false, pictures({5, 1})));
    // Takes the place of the sample's generated text with a longer one, which noticeList() later
    // expects to find whole in the row.
    list[0]["content"] =
        "春节期间（1月28日至2月4日）代办服务照常受理，部分医院门诊停诊，预约前请先确认医院出诊安排"
        "。";
    return list;
}

// Makes entries that alternate between a GET without a request body and a PUT with one, so the
// rows differ in height and content.
Json demoLog(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The minute runs from 10 to 59 and then starts over, so it has two digits for any count:
        // entry 0 is at 09:10, entry 39 at 09:49.
        const std::string time = "2024-03-05 09:" + std::to_string(10 + i % 50) + ":00.125";
        Json entry = Json::object();
        // Every seventh entry from index 3 on is a 401: with 40 entries these are 3, 10, 17, 24,
        // 31 and 38.
        entry["status"] = i % 7 == 3 ? 401 : 200;
        entry["requestUrl"] = i % 2 ? "/manager/notice/" : "/manager/hospital/";
        entry["requestMethod"] = i % 2 ? "PUT" : "GET";
        entry["requestIp"] = "127.0.0.1";
        entry["requestPort"] = 50000 + i;
        entry["serverPort"] = 8443;
        entry["requestTime"] = time;
        entry["respondTime"] = time;
        std::string body;
        // Twelve lines are far more than the three or four a row may show, so the limits checked
        // in requestLog() really come into play.
        for (int line = 0; line < 12; ++line)
            body += "{\"line\":" + std::to_string(line) + ",\"data\":\"[redacted]\"}\n";
        entry["requestContent"] = i % 2 ? body : "";
        entry["respondContent"] =
            R"({"code":200,"message":"操作成功","success":true,"result":"[redacted]"})";
        list.push_back(entry);
    }
    return list;
}

}  // namespace

class NoticeQmlTest : public QObject {
    Q_OBJECT

  private:
    ConsoleFixture fixture;
    PageWindow ui;
    QTemporaryDir directory_;

    // The pictures ready under `root`.
    static int picturesReady(QQuickItem* root) {
        int ready = 0;
        const QList<QQuickItem*> children = root->childItems();
        for (QQuickItem* child : children) {
            if (child->objectName() == QLatin1String("image"))
                ready += child->property("status").toInt() == 1;  // Image.Ready
            ready += picturesReady(child);
        }
        return ready;
    }

    // The row delegate (a child of the list's content item) whose title is `title`.
    static QQuickItem* rowTitled(QQuickItem* content, const QString& title) {
        const QList<QQuickItem*> rows = content->childItems();
        for (QQuickItem* row : rows) {
            // The content item may have children that are not rows; they have no title label and
            // are passed over. Null is also the result while the list has not made the row yet, so
            // a caller may have to ask again.
            QQuickItem* label = findItem(row, QStringLiteral("noticeTitle"));
            if (label && label->property("text").toString() == title) return row;
        }
        return nullptr;
    }

  private slots:
    void initTestCase() { ui.setUp(fixture, true); }
    void cleanupTestCase() { ui.tearDown(fixture); }

    void init() {
        fixture.reset();
        fixture.signIn(QStringLiteral("token-n"));
        fixture.pushFirstPage();
        // The notices contain picture addresses on this back end, so they are put together here,
        // when it is already running.
        fixture.answerSecured("GET", kNotices, demoNotices(fixture.backend()));
        const QList<QColor> colours = {QColor("#1E88E5"), QColor("#43A047"), QColor("#E53935"),
                                       QColor("#8E24AA"), QColor("#FB8C00")};
        // One picture per colour, each labelled with its own number, so the saved screenshots show
        // which picture landed where.
        for (int i = 0; i < colours.size(); ++i) {
            fixture.backend().answer(
                "GET", QStringLiteral("/images/%1.png").arg(i + 1),
                pngAnswer(labelledPicture({240, 180}, colours[i], QString::number(i + 1), 72)));
        }
        ui.open();
    }

    void cleanup() { ui.close(); }

    // A switched-on notice shows only its switch; a switched-off one also
    // its edit and delete buttons. Every picture of the strips loads.
    void noticeList() {
        auto& viewModel = ui.own<NoticeManagerPageViewModel>();
        ui.show("notice/NoticeManagerPage.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 3);
        QQuickItem* list = ui.item("noticeList");
        // A ListView keeps its delegates under its content item, so rows are searched for there
        // and not under the list itself.
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        // 3 + 1 + 2 pictures. All three rows must have been made for this to come true, so the row
        // lookups that follow need no wait of their own.
        QTRY_VERIFY_WITH_TIMEOUT(picturesReady(content) == 6, kPictureTimeoutMs);

        QQuickItem* on = rowTitled(content, QStringLiteral("春节期间代办服务安排"));
        QQuickItem* off = rowTitled(content, QStringLiteral("新增远程问诊服务"));
        QVERIFY(on && off);
        QVERIFY(shownOnScreen(findItem(on, "noticeSwitch")));
        QVERIFY(findItem(on, "noticeSwitch")->property("checked").toBool());
        QVERIFY(!shownOnScreen(findItem(on, "editNoticeButton")));
        QVERIFY(!shownOnScreen(findItem(on, "deleteNoticeButton")));
        QVERIFY(shownOnScreen(findItem(off, "editNoticeButton")));
        QVERIFY(shownOnScreen(findItem(off, "deleteNoticeButton")));
        QVERIFY(!findItem(off, "noticeSwitch")->property("checked").toBool());
        QCOMPARE(findItem(on, "noticeContent")->property("text").toString(),
                 toQString(demoNotices(fixture.backend())[0]["content"].get<std::string>()));
        ui.settle();
        saveScreenshot(*ui.window(), "notice-list.png");

        // A click on the switch asks; the switch shows the stored value
        // until the list reloads.
        fixture.answerSecured("POST", "/manager/notice/stateChange", nullptr);
        clickItem(findItem(off, "noticeSwitch"));
        QTRY_COMPARE(fixture.requestCount("POST", "/manager/notice/stateChange"), 1);
        // The stateChange request has arrived, yet the list's GET still answers with this notice
        // switched off. The switch has to follow that stored value and not the click.
        QVERIFY(!findItem(off, "noticeSwitch")->property("checked").toBool());
    }

    // "确认" keeps the dialog open, busy, until its own request completes;
    // then it closes itself and nothing else.
    void theDeleteDialogWaitsForItsRequest() {
        Gate gate;
        // Sealed before the request comes and captured by value, so the callback that blocks on
        // the gate needs nothing from the fixture.
        const QByteArray deleted = securedOkBody(true, fixture.sharedKey(), "删除成功");
        fixture.backend().answerWith("DELETE", kNotices,
                                     [wait = gate.waiter(), deleted](const RecordedRequest&) {
                                         wait();
                                         Answer answer;
                                         answer.body = deleted;
                                         return answer;
                                     });
        auto& viewModel = ui.own<NoticeManagerPageViewModel>();
        ui.show("notice/NoticeManagerPage.qml", &viewModel);
        QTRY_COMPARE(viewModel.rows()->count(), 3);
        QQuickItem* content = ui.item("noticeList")->property("contentItem").value<QQuickItem*>();
        // The list makes its rows once it lays itself out.
        QQuickItem* off = nullptr;
        // The assignment stands inside the condition so that each retry looks again; a single
        // lookup could run before the row exists.
        QTRY_VERIFY((off = rowTitled(content, QStringLiteral("系统维护通知"))) != nullptr);
        const int depth = fixture.navigator().depth();

        clickItem(findItem(off, "deleteNoticeButton"));
        QObject* dialog = ui.object("deleteNoticeDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("正在删除服务"));
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("是否删除系统维护通知？"));
        QVERIFY(showsText(ui.window(), QStringLiteral("取消")));
        clickItem(findItem(dialog, "confirmButton"));
        QTRY_COMPARE(fixture.requestCount("DELETE", kNotices), 1);
        // The DELETE has arrived but its answer is held, so everything up to gate.open() sees the
        // dialog in the middle of its request.
        QVERIFY(dialog->property("busy").toBool());
        QVERIFY(!shownOnScreen(findItem(dialog, "cancelButton")));
        // Escape normally closes a popup. While the dialog is busy it must not, or it would be
        // gone before the result is known.
        QTest::keyClick(ui.window(), Qt::Key_Escape);
        QVERIFY(dialog->property("visible").toBool());

        gate.open();
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Closing the dialog must not take the page beneath it off the navigator as well.
        QCOMPARE(fixture.navigator().depth(), depth);
        // The first load and one reload after the delete.
        QTRY_COMPARE(fixture.requestCount("GET", kNotices), 2);  // the list reloads
    }

    // The form with its counters; the title takes no 101st character.
    void noticeForm() {
        const QString local = directory_.filePath("poster.png");
        // A real, decodable PNG, because this time the picture is rendered: the strip has to show
        // a local file next to two from the back end.
        QVERIFY(labelledPicture({240, 180}, QColor("#00897B"), "新", 72).save(local));
        NoticeInfoRespondEntity notice;
        notice.id = "n-2";
        notice.title = "新增远程问诊服务";
        notice.content =
            "即日起，平台在仁和医院、江南第一人民医院开通远程问诊服务。\n患者可在线完成问诊。";
        notice.images = {pictureAddress(fixture.backend(), 4),
                         pictureAddress(fixture.backend(), 2)};
        auto& form = ui.own<NoticeNewOrEditPageViewModel>(
            notice, [](auto&&...) { return Pending<Resp>::failed("unused"); }, RespHandler{});
        form.addImage(QUrl::fromLocalFile(local));
        ui.show("notice/NoticeNewOrEditPage.qml", &form);
        QVERIFY(showsText(ui.window(), QStringLiteral("编辑新闻消息")));
        QVERIFY(showsText(ui.window(), QStringLiteral("提交")));
        QQuickItem* title = ui.item("titleField");
        QQuickItem* body = ui.item("contentField");
        // The title 新增远程问诊服务 has eight characters. The body's counter below is compared with the
        // length of the whole text, line break included.
        QCOMPARE(findItem(title, "fieldCounter")->property("text").toString(),
                 QStringLiteral("8/100"));
        QCOMPARE(findItem(body, "fieldCounter")->property("text").toString(),
                 QStringLiteral("%1/2000").arg(notice.content.size()));
        QTRY_VERIFY_WITH_TIMEOUT(picturesReady(ui.item("imageStrip")) == 3, kPictureTimeoutMs);
        // The labels of filled fields rest on the outline once they moved there.
        QTRY_COMPARE(findItem(title, "fieldLabel")->property("scale").toReal(), 0.75);
        QTRY_COMPARE(findItem(body, "fieldLabel")->property("scale").toReal(), 0.75);
        ui.settle();
        saveScreenshot(*ui.window(), "notice-form.png");

        // One tile's bin removes it; the title refuses its 101st character.
        typeInto(title, QString(101, QLatin1Char('a')));
        QTRY_COMPARE(form.titleField()->text().size(), 100);
        QCOMPARE(findItem(title, "fieldCounter")->property("text").toString(),
                 QStringLiteral("100/100"));
        // The three addresses differ, so one tile goes and two stay. Equal addresses would have
        // gone together.
        clickItem(findItem(ui.item("imageStrip"), "imageDeleteButton"));
        QTRY_COMPARE(form.images().size(), 2);
    }

    // Nothing is asked before a range; the picker offers 1 January 2024 to
    // today; the chosen day's rows show, four and three lines at most.
    void requestLog() {
        auto& viewModel = ui.own<LogcatPageViewModel>();
        ui.show("logcat/LogcatPage.qml", &viewModel);
        QVERIFY(fixture.staysQuiet());
        // Before a range is chosen the page is neither loading nor empty, so neither sign may
        // show.
        QVERIFY(!shownOnScreen(ui.item("listProgress")));
        QVERIFY(!shownOnScreen(ui.item("listEmpty")));

        // Registered only now, after the quiet check, and before the picker is accepted, which is
        // what sends the request.
        fixture.answerSecured("POST", kLogcat, demoLog(40));
        clickItem(ui.item("chooseRangeButton"));
        QObject* picker = ui.object("logcatRangePicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QCOMPARE(picker->property("firstDate").toString(), QStringLiteral("2024-01-01"));
        const QDate today = QDate::currentDate();
        QCOMPARE(picker->property("lastDate").toString(), today.toString(Qt::ISODate));
        auto* grid = picker->property("grid").value<QObject*>();
        bool selectable = false;
        // The grid's own function is called to test the day just before the first one offered, and
        // then the day after today: the two nearest dates outside the range.
        QMetaObject::invokeMethod(grid, "isSelectable", Q_RETURN_ARG(bool, selectable),
                                  Q_ARG(QString, QStringLiteral("2023-12-31")));
        QVERIFY(!selectable);
        QMetaObject::invokeMethod(grid, "isSelectable", Q_RETURN_ARG(bool, selectable),
                                  Q_ARG(QString, today.addDays(1).toString(Qt::ISODate)));
        QVERIFY(!selectable);
        QVERIFY(fixture.staysQuiet(100));  // opening sends nothing

        // Day cells are named after their ISO date. Today's is the last selectable one and is
        // looked up in the picker as it opens.
        QQuickItem* day = findItem(picker, QStringLiteral("day_") + today.toString(Qt::ISODate));
        QVERIFY(day);
        clickItem(day);  // the first day of the range
        clickItem(day);  // and its last
        // Two clicks on the same cell make a complete range of one day; only then is the picker
        // accepted.
        QTRY_VERIFY(grid->property("complete").toBool());
        clickItem(findItem(picker, "pickerAccept"));
        QTRY_COMPARE(viewModel.rows()->count(), 40);
        // %1 stands in the text twice, and a single arg() call fills both places, so the start and
        // the end carry the same day.
        QCOMPARE(ConsoleFixture::bodyOf(fixture.requests("POST", kLogcat).value(0)),
                 QStringLiteral(R"({"start":"%1 00:00:00","end":"%1 23:59:59"})")
                     .arg(today.toString(Qt::ISODate)));

        QQuickItem* content = ui.item("logcatList")->property("contentItem").value<QQuickItem*>();
        // The model already has its 40 rows, but the list makes items only when it lays itself
        // out, so wait for the first.
        QTRY_VERIFY(findItem(content, "rowTitle"));
        ui.settle();
        int checked = 0;
        // A ListView builds items only for the rows in or near view, so the loop checks those that
        // exist and does not expect 40.
        for (QQuickItem* row : content->childItems()) {
            QQuickItem* title = findItem(row, "rowTitle");
            QQuickItem* subtitle = findItem(row, "rowSubtitle");
            if (!title || !subtitle) continue;
            QVERIFY(title->property("lineCount").toInt() <= 4);
            QVERIFY(subtitle->property("lineCount").toInt() <= 3);
            ++checked;
        }
        // Without this the test would also pass if no child had both labels and the loop had
        // checked nothing.
        QVERIFY(checked > 0);
        saveScreenshot(*ui.window(), "request-log.png");
    }
};

// Gui where the other two test programs pass Core, since this one opens windows and sends them
// mouse and key events.
AGENT_TEST_MAIN(NoticeQmlTest, Gui)
#include "notice_qml_test.moc"
