// News notices and the request log end to end against a real agent-backend
// with its demo data: signed in through the console's own sign-in, every
// request over verified HTTPS, every notice body in the secure envelope.
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/session_store.h"
#include "entity/logcat_respond_entity.h"
#include "global_config.h"
#include "json/entity_json.h"
#include "logcat/logcat_page_view_model.h"
#include "logcat/logcat_texts.h"
#include "network/authed_http_client.h"
#include "notice/notice_manager_page_view_model.h"
#include "notice/notice_new_or_edit_page_view_model.h"
#include "page/form_field.h"
#include "signed_in_console.h"
#include "test_main.h"
#include "ui/snack_bar_service.h"

using namespace agent;

namespace {

// Takes one notice through its whole life on a real server: created with a picture, switched on
// and off, edited, deleted, and finally looked up in the request log. Qt Test runs the slots in
// the order they are declared, and the steps build on that: creating stores createdId_, the
// following tests find their row by it, and the log test expects the calls the earlier ones made.
// Answers arrive asynchronously, so the tests wait for a visible effect, such as a changed row,
// for up to this many milliseconds.
constexpr int kTimeoutMs = 15000;
const QString kTitle = QStringLiteral("端到端新闻");

// Scans from the top and compares the role's value as text. The first match wins; -1 means no row
// has it.
int rowOf(KeyedListModel& rows, const QString& role, const QString& value) {
    for (int row = 0; row < rows.count(); ++row)
        if (rows.value(row, role).toString() == value) return row;
    return -1;
}

}  // namespace

class NoticeE2eTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object, so a picture is still on disk while its upload reads it.
    QTemporaryDir directory_;  // the pictures the tests upload
    SignedInConsole session;
    // Created after the sign-in, because it starts loading at once, and released before the
    // session stops.
    std::unique_ptr<NoticeManagerPageViewModel> list_;
    // Empty until createANoticeWithAPicture() has found the new row.
    QString createdId_;

    // Null when the page on top is not the notice form, so callers check it before use.
    NoticeNewOrEditPageViewModel* topForm() {
        return qobject_cast<NoticeNewOrEditPageViewModel*>(session.navigator().topViewModel());
    }
    // The file format follows from the name's suffix. A failed save gives an empty path.
    QString picture(const QString& name, const QColor& colour) {
        const QString path = directory_.filePath(name);
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(path) ? path : QString();
    }
    // Looked up anew on each call, since a reload may move the row. It is -1 once the notice is
    // gone.
    int row() { return rowOf(*list_->rows(), "noticeId", createdId_); }
    QVariant value(const char* role) { return list_->rows()->value(row(), role); }

  private slots:
    void initTestCase() {
        // If this fails, Qt Test skips the tests but still calls cleanupTestCase(), where
        // resetting the empty list_ does no harm.
        QVERIFY2(session.start(), qPrintable(session.lastError()));
        list_ = std::make_unique<NoticeManagerPageViewModel>();
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading(), kTimeoutMs);
    }

    void cleanupTestCase() {
        list_.reset();
        session.stop();
    }

    // Keeps a message of the previous test from being taken for one of the next; deleteIt() also
    // relies on starting with none.
    void init() { SnackBarService::instance().clearHistory(); }

    void theDemoNoticesAreListedWithTheirPictures() {
        const QList<NoticeInfoRespondEntity>& notices = list_->notices();
        QVERIFY2(notices.size() >= 4, qPrintable(QString::number(notices.size())));
        int on = 0;
        for (const NoticeInfoRespondEntity& notice : notices) {
            on += notice.enable;
            QVERIFY(!notice.images.isEmpty());
            // imageUri() of an empty name is the prefix shared by addresses on this server, so the
            // check holds for whatever file name follows.
            for (const QString& image : notice.images)
                QVERIFY2(image.startsWith(GlobalConfig::imageUri(QString())), qPrintable(image));
        }
        // enable adds 0 or 1 per notice, so this asks for a mix: at least one switched on and at
        // least one off.
        QVERIFY(on > 0 && on < notices.size());
    }

    void createANoticeWithAPicture() {
        const QString first = picture("first.png", Qt::darkCyan);
        list_->openCreateForm();
        auto* form = topForm();
        QVERIFY(form);
        form->setTitle(kTitle);
        form->setContent("第一行\n第二行");
        form->addImage(QUrl::fromLocalFile(first));
        QVERIFY(form->submit());
        // submit() returning true is not yet the server's answer. The form leaves the stack later,
        // bringing the depth back to 1, and the list shows the notice later still, hence two
        // waits.
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*list_->rows(), "title", kTitle) >= 0, kTimeoutMs);
        // The id isn't known beforehand, so the title leads to it. Should several notices bear
        // this title, the topmost row is taken.
        createdId_ =
            list_->rows()->value(rowOf(*list_->rows(), "title", kTitle), "noticeId").toString();
        QCOMPARE(value("enable").toBool(), false);  // a new notice starts switched off
        const QStringList images = value("images").toStringList();
        QCOMPARE(images.size(), 1);
        QVERIFY(images[0].startsWith(GlobalConfig::imageUri(QString())));
        QCOMPARE(value("content").toString(), QStringLiteral("第一行\n第二行"));
    }

    void switchItOnAndOff() {
        QVERIFY(!createdId_.isEmpty());
        list_->changeState(createdId_, true);
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(), QStringLiteral("操作成功"),
                                  kTimeoutMs);
        // Compared without another wait: the row must already be up to date when the message
        // appears.
        QCOMPARE(value("enable").toBool(), true);
        // Switched on, it cannot be edited.
        list_->openEditForm(createdId_);
        QCOMPARE(session.navigator().depth(), 1);

        // Both switches report the same text. Without clearing, the wait below would be met by the
        // first message and enable would be read too early.
        SnackBarService::instance().clearHistory();
        list_->changeState(createdId_, false);
        QTRY_COMPARE_WITH_TIMEOUT(SnackBarService::instance().last(), QStringLiteral("操作成功"),
                                  kTimeoutMs);
        QCOMPARE(value("enable").toBool(), false);
    }

    // Needs the notice switched off, as the test before leaves it, because openEditForm() opens
    // nothing for one that is on.
    void editItWithASecondPicture() {
        const QStringList before = value("images").toStringList();
        list_->openEditForm(createdId_);
        auto* form = topForm();
        QVERIFY(form);
        QCOMPARE(form->images(), before);
        form->addImage(QUrl::fromLocalFile(picture("second.png", Qt::darkMagenta)));
        QVERIFY(form->submit());
        QTRY_VERIFY_WITH_TIMEOUT(session.navigator().depth() == 1, kTimeoutMs);
        // The closed form doesn't mean the row is refreshed, so the second picture is awaited
        // before the list is read again.
        QTRY_COMPARE_WITH_TIMEOUT(value("images").toStringList().size(), 2, kTimeoutMs);
        const QStringList after = value("images").toStringList();
        QCOMPARE(after.first(), before.first());  // the stored one first
        QVERIFY(after.last() != before.first());
    }

    void deleteIt() {
        // The spy is connected before the call so that it can't miss the signal. wait() counts
        // only a signal that arrives while it waits, so the deletion must finish asynchronously.
        QSignalSpy finished(list_.get(), &NoticeManagerPageViewModel::deleteFinished);
        list_->deleteNotice(createdId_);
        QVERIFY(finished.wait(kTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(row(), -1, kTimeoutMs);
        // A successful deletion shows no message; last() is empty because init() cleared the
        // history.
        QCOMPARE(SnackBarService::instance().last(), QString());
    }

    // Today's log holds those requests, with the token and the sealed
    // bodies redacted; the page shows them as rows.
    void theRequestLogShowsThem() {
        const QDate today = QDate::currentDate();
        const Pending<Resp> pending =
            AuthedHttpClient().logcat(logcat::startTextOf(today), logcat::endTextOf(today));
        QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), kTimeoutMs);
        QVERIFY2(pending.hasValue(), qPrintable(pending.error()));
        QVERIFY(pending.value().success);
        const Json& result = *pending.value().result;
        const QString token = SessionStore::token();
        // Every text contains the empty one, so an empty token would make the next check fail with
        // a misleading cause.
        QVERIFY(!token.isEmpty());
        // Searching the whole dumped result covers all fields of all entries, not just those read
        // below.
        QVERIFY(!toQString(dumpJson(result)).contains(token));

        QStringList seen;
        for (const Json& element : result) {
            const auto entry = LogcatRespondEntity::fromJson(element);
            const QString call = entry.requestMethod + ' ' + entry.requestUrl;
            // The log also holds other calls, such as those of the sign-in; entries outside
            // notices and uploads are passed over.
            if (!entry.requestUrl.startsWith("/manager/notice") &&
                entry.requestUrl != "/api/upload")
                continue;
            seen << call;
            QVERIFY(!entry.requestContent.contains(kTitle));
            // A GET has no body to redact, and uploads carry no token, so these checks are kept to
            // the writing notice calls.
            if (entry.requestMethod != "GET" && entry.requestUrl.startsWith("/manager/notice")) {
                QCOMPARE(entry.requestTokenAuthenticator, QStringLiteral("MgrAgent"));
                QVERIFY2(entry.requestToken.startsWith("sha256:"), qPrintable(entry.requestToken));
                QVERIFY2(entry.requestContent.contains("[redacted]"),
                         qPrintable(entry.requestContent));
            }
        }
        // These calls come from the tests above, so running this one alone depends on what today's
        // log already holds.
        for (const char* call :
             {"PUT /manager/notice/", "POST /manager/notice/stateChange", "POST /manager/notice/",
              "DELETE /manager/notice/", "POST /api/upload", "GET /manager/notice/"})
            QVERIFY2(seen.contains(QLatin1String(call)),
                     qPrintable(QLatin1String(call) + " missing in " + seen.join(", ")));

        LogcatPageViewModel page;
        QVERIFY(page.chooseRange(today.toString(Qt::ISODate), today.toString(Qt::ISODate)));
        QTRY_VERIFY_WITH_TIMEOUT(page.rows()->count() > 0, kTimeoutMs);
        bool shown = false;
        // One matching row is enough. Titles start with method, address and " (", so the bracket
        // rules out longer addresses such as the one for stateChange.
        for (int i = 0; i < page.rows()->count(); ++i)
            shown |=
                page.rows()->value(i, "title").toString().startsWith("DELETE /manager/notice/ (");
        QVERIFY(shown);
    }

    // The demo log spans several days before today too.
    void theDemoLogCoversEarlierDays() {
        LogcatPageViewModel page;
        // The same day as both bounds gives a range of one day. Nothing this run sends falls into
        // it, so the rows must have been in the log before.
        const QDate day = QDate::currentDate().addDays(-3);
        QVERIFY(page.chooseRange(day.toString(Qt::ISODate), day.toString(Qt::ISODate)));
        QTRY_VERIFY_WITH_TIMEOUT(page.rows()->count() > 10, kTimeoutMs);
    }
};

AGENT_TEST_MAIN(NoticeE2eTest, Core)
#include "notice_e2e_test.moc"
