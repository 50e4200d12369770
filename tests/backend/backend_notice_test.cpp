// News notices against a real agent-backend process: the five operations
// (sealed bodies, sealed answers, key order), the on/off rule that guards
// edits and deletions, refusals, pictures at the server's address, and the
// demo notices and logged requests of `serve --demo`.
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "backend_client.h"
#include "backend_process.h"
#include "test_main.h"

namespace {

using namespace std::string_literals;

// Compared as a list, so the sequence counts as well as the names. It is not alphabetical: the
// check can pass only while Json keeps keys in the order they arrived.
const QStringList kNoticeKeys = {"id", "title", "content", "enable", "images"};

QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

Json noticeBody(const std::string& title,
                const Json& images = Json::array({"https://cdn.example/a.png"})) {
    return Json{{"title", title}, {"content", "正文第一行\n第二行"}, {"images", images}};
}

// A signed-in account with short forms of the notice calls. sealed hands back the whole answer for
// tests that check status or message, while add, switchTo and find reduce it to the one value a
// test goes on with.
class Console : public SignedInClient {
  public:
    // The password is fixed, so the account must already exist with "pw" before a Console is
    // built.
    Console(const BackendProcess& backend, const std::string& account)
        : SignedInClient(backend.client(), account, "pw") {}

    ApiAnswer sealed(const std::string& method, const std::string& path, const Json& payload) {
        return callSealed(method, path, payload);
    }
    Json notices() { return securedResult("GET", "notice/"); }
    // Gives the new notice's id, or an empty string when the opened answer has none. The status is
    // not checked here, so a failed creation shows up only at a later check of the caller.
    std::string add(const std::string& title) {
        return opened(sealed("PUT", "notice/", noticeBody(title))).value("id", "");
    }
    int switchTo(const std::string& id, bool state) {
        return sealed("POST", "notice/stateChange", Json{{"id", id}, {"state", state}}).status;
    }
    // Searches a freshly fetched list, so it shows what the server holds now. A missing notice
    // comes back as a null Json, which the deletion check relies on; reading "enable" from that
    // null gives null again, so such a comparison fails instead of throwing.
    Json find(const std::string& id) {
        for (const Json& notice : notices())
            if (notice["id"] == id) return notice;
        return nullptr;
    }
};

}  // namespace

class BackendNoticeTest : public QObject {
    Q_OBJECT

  private slots:
    // The server must run before an account can be added, and the account must exist before the
    // Console signs in. If a check fails here, Qt Test does not run the test slots.
    void initTestCase() {
        QVERIFY2(backend_.start(), qPrintable(backend_.lastError()));
        QVERIFY(backend_.addAccount("staff", "pw", true));
        console_ = std::make_unique<Console>(backend_, "staff");
        QVERIFY(console_->ok());
    }

    // Every answer is sealed and opens to a record in the console's key order.
    void operations() {
        Console& c = *console_;
        const ApiAnswer created = c.sealed("PUT", "notice/", noticeBody("新建"));
        QCOMPARE(created.status, 200);
        const Json record = c.opened(created);
        QCOMPARE(keysOf(record), kNoticeKeys);
        QCOMPARE(record["enable"], Json(false));  // a new notice starts switched off
        QCOMPARE(record["content"], Json("正文第一行\n第二行"));
        const std::string id = record["id"];

        const Json list = c.notices();
        QVERIFY(list.is_array() && !list.empty());
        QCOMPARE(keysOf(list.back()), kNoticeKeys);

        Json edit = noticeBody(
            "改过", Json::array({"https://cdn.example/b.png", "https://cdn.example/a.png"}));
        edit = Json{{"id", id},
                    {"title", edit["title"]},
                    {"content", "新正文"},
                    {"images", edit["images"]}};
        const Json edited = c.opened(c.sealed("POST", "notice/", edit));
        QCOMPARE(edited["title"], Json("改过"));
        QCOMPARE(edited["images"], edit["images"]);  // in the order sent

        const ApiAnswer on =
            c.sealed("POST", "notice/stateChange", Json{{"id", id}, {"state", true}});
        QCOMPARE(on.status, 200);
        QCOMPARE(c.opened(on)["enable"], Json(true));
        QCOMPARE(c.find(id)["enable"], Json(true));
        QCOMPARE(c.switchTo(id, false), 200);

        const ApiAnswer removed = c.sealed("DELETE", "notice/", Json{{"deleteId", id}});
        QCOMPARE(removed.status, 200);
        QCOMPARE(QString::fromStdString(removed.message()), QStringLiteral("删除成功"));
        QCOMPARE(c.find(id), Json(nullptr));
        QCOMPARE(c.sealed("DELETE", "notice/", Json{{"deleteId", id}}).status, 404);
    }

    // The limits themselves are allowed: nine pictures, an address of 2048
    // characters.
    void picturesUpToTheLimits() {
        Console& c = *console_;
        Json nine = Json::array({"https://cdn.example/" + std::string(2048 - 20, 'a')});
        for (int i = 1; i < 9; ++i) nine.push_back("https://cdn.example/" + std::to_string(i));
        const ApiAnswer created = c.sealed("PUT", "notice/", noticeBody("九张图", nine));
        QCOMPARE(created.status, 200);
        QCOMPARE(c.opened(created)["images"], nine);
    }

    // A switched-on notice is neither edited nor deleted, with a Chinese
    // refusal; switched off again, both work.
    void aSwitchedOnNoticeIsGuarded() {
        Console& c = *console_;
        const std::string id = c.add("上架新闻");
        QCOMPARE(c.switchTo(id, true), 200);
        Json edit = noticeBody("不应保存");
        edit["id"] = id;
        const ApiAnswer refusedEdit = c.sealed("POST", "notice/", edit);
        QCOMPARE(refusedEdit.status, 400);
        QCOMPARE(QString::fromStdString(refusedEdit.message()),
                 QStringLiteral("新闻已上架，请先下架再编辑"));
        const ApiAnswer refusedDelete = c.sealed("DELETE", "notice/", Json{{"deleteId", id}});
        QCOMPARE(refusedDelete.status, 400);
        QCOMPARE(QString::fromStdString(refusedDelete.message()),
                 QStringLiteral("新闻已上架，请先下架再删除"));
        QCOMPARE(c.find(id)["title"], Json("上架新闻"));

        QCOMPARE(c.switchTo(id, false), 200);
        QCOMPARE(c.sealed("POST", "notice/", edit).status, 200);
        QCOMPARE(c.sealed("DELETE", "notice/", Json{{"deleteId", id}}).status, 200);
    }

    void refusedBodies_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, const char* method, const char* path,
                            const Json& body, int status, const char* message) {
            QTest::newRow(name) << method << path << QByteArray::fromStdString(body.dump())
                                << status << message;
        };
        std::string longTitle;
        for (int i = 0; i < 101; ++i) longTitle += "字";
        Json blankContent = noticeBody("标题");
        blankContent["content"] = " \n";
        Json noImages = noticeBody("标题");
        noImages.erase("images");
        row("blank title", "PUT", "notice/", noticeBody("　"), 400, "请输入新闻标题");
        row("title of 101 characters", "PUT", "notice/", noticeBody(longTitle), 400,
            "新闻标题不能超过 100 个字");
        row("blank content", "PUT", "notice/", blankContent, 400, "请输入新闻正文");
        row("no pictures", "PUT", "notice/", noticeBody("标题", Json::array()), 400, "请添加图片");
        row("a picture that is no text", "PUT", "notice/", noticeBody("标题", Json::array({1})),
            400, "参数错误：images");
        row("images missing", "PUT", "notice/", noImages, 400, "参数错误：images");
        std::string longContent;
        for (int i = 0; i < 2001; ++i) longContent += "文";
        Json tooLong = noticeBody("标题");
        tooLong["content"] = longContent;
        row("content of 2001 characters", "PUT", "notice/", tooLong, 400,
            "新闻正文不能超过 2000 个字");
        Json ten = Json::array();
        for (int i = 0; i < 10; ++i) ten.push_back("https://cdn.example/" + std::to_string(i));
        row("ten pictures", "PUT", "notice/", noticeBody("标题", ten), 400,
            "每条新闻最多 9 张图片");
        const char* badPicture = "图片须为本站上传的图片，或不超过 2048 个字符的 https 地址";
        const std::string longAddress = "https://cdn.example/" + std::string(2049 - 20, 'a');
        row("an address of 2049 characters", "PUT", "notice/",
            noticeBody("标题", Json::array({longAddress})), 400, badPicture);
        row("an http address", "PUT", "notice/",
            noticeBody("标题", Json::array({"http://cdn.example/a.png"})), 400, badPicture);
        row("a picture name that is not ours", "PUT", "notice/",
            noticeBody("标题", Json::array({"images/" + std::string(64, 'a') + ".png"})), 400,
            badPicture);
        row("a local path", "PUT", "notice/", noticeBody("标题", Json::array({"/tmp/a.png"})), 400,
            badPicture);
        row("an address with a blank", "PUT", "notice/",
            noticeBody("标题", Json::array({"https://cdn.example/a b.png"})), 400, badPicture);
        row("state as text", "POST", "notice/stateChange", Json{{"id", "x"}, {"state", "true"}},
            400, "参数错误：state");
        row("unknown notice", "POST", "notice/stateChange", Json{{"id", "nope"}, {"state", true}},
            404, "新闻不存在");
        row("an id with a slash", "DELETE", "notice/", Json{{"deleteId", "a/b"}}, 400,
            "参数错误：deleteId");
    }
    void refusedBodies() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        Console& c = *console_;
        const Json before = c.notices();
        const ApiAnswer answer =
            c.sealed(method.toStdString(), path.toStdString(), Json::parse(body.toStdString()));
        QCOMPARE(answer.status, status);
        QCOMPARE(QString::fromStdString(answer.message()), message);
        QCOMPARE(c.notices(), before);
    }

    // Nothing changes unless the envelope is authentic, fresh and new.
    void sealedRequestsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain body") << "plain"
                                    << "请求格式错误";
        QTest::newRow("sealed with another key") << "otherKey"
                                                 << "请求签名校验失败";
        QTest::newRow("a day old") << "stale"
                                   << "请求已过期，请检查系统时间";
        QTest::newRow("replayed") << "replayed"
                                  << "请求已处理，请勿重复提交";
    }
    void sealedRequestsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Console& c = *console_;
        const std::string id = c.add("待上架");
        const std::string key = c.session().sharedKey;
        const Json body{{"id", id}, {"state", true}};
        Json sent;
        if (kind == "plain") {
            sent = body;
        } else if (kind == "otherKey") {
            sent = sealRequest(body, std::string(43, 'A') + "=", currentTimeMs());
        } else if (kind == "stale") {
            sent = sealRequest(body, key, currentTimeMs() - 24LL * 3600 * 1000);
        } else {
            sent = sealRequest(body, key, currentTimeMs());
            QCOMPARE(c.call("POST", "notice/stateChange", sent).status, 200);
            QCOMPARE(c.switchTo(id, false), 200);
        }
        const ApiAnswer answer = c.call("POST", "notice/stateChange", sent);
        QCOMPARE(answer.status, 400);
        QCOMPARE(QString::fromStdString(answer.message()), message);
        QCOMPARE(c.find(id)["enable"], Json(false));
    }

    // A picture of this server is stored by name and answered at the address
    // the client reached, whatever host and port it was sent with.
    void picturesFollowTheServerAddress() {
        Console& c = *console_;
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const ApiAnswer uploaded = upload(
            c.client(), {{"images", png.toStdString(), "a.png", "application/octet-stream"}});
        QCOMPARE(uploaded.status, 200);
        const std::string name = uploaded.body["result"][0]["fileName"];
        const Json record = c.opened(c.sealed(
            "PUT", "notice/",
            noticeBody("图片",
                       Json::array({"https://old-host:9/" + name, "https://cdn.example/x.png"}))));
        const std::string origin = "https://127.0.0.1:" + std::to_string(backend_.port());
        QCOMPARE(record["images"], Json::array({origin + "/" + name, "https://cdn.example/x.png"}));
    }

    // --demo: notices with pictures, some on and some off, and logged
    // requests on each of the last days.
    void demoSeed() {
        BackendProcess demo;
        QVERIFY2(demo.start(0, {"--demo"}), qPrintable(demo.lastError()));
        QVERIFY(demo.addAccount("demo", "pw", true));
        Console c(demo, "demo");
        QVERIFY(c.ok());
        const Json notices = c.notices();
        QVERIFY(notices.size() >= 4);
        int on = 0;
        for (const Json& notice : notices) {
            on += notice["enable"].get<bool>();
            QVERIFY(!notice["images"].empty());
            const std::string address = notice["images"][0];
            const auto match =
                QRegularExpression("^https://127\\.0\\.0\\.1:" + QString::number(demo.port()) +
                                   "(/images/[0-9a-f]{64}\\.png)$")
                    .match(QString::fromStdString(address));
            QVERIFY2(match.hasMatch(), address.c_str());
            const ApiAnswer picture = get(c.client(), match.captured(1).toStdString());
            QCOMPARE(picture.status, 200);
            QVERIFY(!QImage::fromData(QByteArray::fromStdString(picture.text), "PNG").isNull());
        }
        QVERIFY(on > 0 && on < static_cast<int>(notices.size()));

        for (int daysAgo : {0, 1, 3, 6}) {
            const QString day = QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
            const Json log = c.securedResult("POST", "logcat",
                                             Json{{"start", (day + " 00:00:00").toStdString()},
                                                  {"end", (day + " 23:59:59").toStdString()}});
            QVERIFY2(log.size() >= 20, qPrintable(day + ": " + QString::number(log.size())));
        }
    }

  private:
    // Declared before console_ so that it is destroyed after it; the Console was built on this
    // process's client.
    BackendProcess backend_;
    std::unique_ptr<Console> console_;
};

AGENT_TEST_MAIN(BackendNoticeTest, Core)
#include "backend_notice_test.moc"
