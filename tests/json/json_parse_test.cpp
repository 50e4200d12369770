// Parsing JSON text: invalid text and hostile nesting are clean errors.
#include <QTest>
#include <string>

#include "json/json.h"
#include "test_main.h"

using agent::Json;

namespace {

// Wraps inner in depth levels of brackets, so the total depth is depth plus whatever inner already
// holds. Each object level needs a key before its value: nested(2, '{', '}') gives {"k":{"k":1}}.
std::string nested(int depth, char open, char close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
        if (open == '{') {
            text += R"("k":)";
        }
    }
    text += inner;
    text.append(static_cast<std::size_t>(depth), close);
    return text;
}

// An empty result means the text was accepted. Only DecodeError is turned into text; another
// exception type escapes and fails the calling test.
QString errorOf(const std::string& text) {
    try {
        agent::parseJson(text);
    } catch (const agent::DecodeError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace

class JsonParseTest : public QObject {
    Q_OBJECT

  private slots:
    void nestingLimit_data();
    void nestingLimit();
    void hostileDepthIsACleanError();
    void invalidText_data();
    void invalidText();
    void keyOrderIsKept();
};

void JsonParseTest::nestingLimit_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    const int limit = agent::kMaxJsonDepth;
    auto row = [](const char* name, const std::string& text, bool accepted) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << accepted;
    };
    row("arrays at the limit", nested(limit, '[', ']'), true);
    row("arrays beyond the limit", nested(limit + 1, '[', ']'), false);
    row("objects at the limit", nested(limit, '{', '}'), true);
    row("objects beyond the limit", nested(limit + 1, '{', '}'), false);
    // Neither kind passes the limit alone, so arrays and objects must share one depth count. With
    // an even limit such as 10, 5 arrays around 6 objects make 11 levels.
    row("mixed beyond the limit", nested(limit / 2, '[', ']', nested(limit / 2 + 1, '{', '}')),
        false);
    // Each sibling is limit - 1 deep inside one outer array, which lands exactly on the limit. A
    // parser that forgot to lower its count at a closing bracket would reject this text.
    row("siblings do not add up",
        "[" + nested(limit - 1, '[', ']') + "," + nested(limit - 1, '[', ']') + "]", true);
}

void JsonParseTest::nestingLimit() {
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    const QString error = errorOf(text.toStdString());
    if (accepted) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else {
        QCOMPARE(error, QString("JSON nesting is deeper than %1 levels").arg(agent::kMaxJsonDepth));
    }
}

void JsonParseTest::hostileDepthIsACleanError() {
    constexpr int kDepth = 100'000;
    // Never closed, so this text is invalid at any depth; the next two are well formed and can
    // fail only for their nesting.
    QVERIFY(!errorOf(std::string(kDepth, '[')).isEmpty());
    QVERIFY(!errorOf(nested(kDepth, '[', ']')).isEmpty());
    QVERIFY(!errorOf(nested(kDepth, '{', '}')).isEmpty());

    // A value this deep built in code must still be destroyed without
    // recursion, should the JSON library ever be swapped.
    Json deep = Json::array();
    // Points at the newest array, held by its parent. Each parent gets just one element, so no
    // later insertion moves it and the pointer stays valid.
    Json* innermost = &deep;
    for (int i = 0; i < kDepth; ++i) {
        innermost = &innermost->emplace_back(Json::array());
    }
    // Dropping the old value destroys the whole chain here; one stack frame or more per level
    // could overflow the stack.
    deep = Json();
    QVERIFY(deep.is_null());
}

void JsonParseTest::invalidText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("unterminated object") << QByteArray("{");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("bad literal") << QByteArray("nul");
    QTest::newRow("trailing text") << QByteArray("{} x");
    // The byte 0xFF can't occur in UTF-8, so the string is bad although its quotes match.
    QTest::newRow("invalid UTF-8") << QByteArray("\"\xff\"");
}

void JsonParseTest::invalidText() {
    QFETCH(QByteArray, text);
    // Accepted text yields an empty string, which lacks this prefix and fails too.
    QVERIFY(errorOf(text.toStdString()).startsWith("invalid JSON text"));
}

void JsonParseTest::keyOrderIsKept() {
    // Neither object has its keys in alphabetical order, so a parser that sorts them would change
    // the text. The exact comparison also covers spacing, unescaped Chinese and the number's form.
    const std::string text = R"({"z":1,"a":{"y":[true,null],"b":"中文"},"m":1.5})";
    QCOMPARE(agent::dumpJson(agent::parseJson(text)), text);
}

AGENT_TEST_MAIN(JsonParseTest, Core)
#include "json_parse_test.moc"
