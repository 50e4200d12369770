// The shared QML components, driven as a user would through the component
// gallery: mouse and keys on a real (offscreen) window. Any QML warning fails.
#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/application_window.h"
#include "app/verified_network_access.h"
#include "core/page_url.h"
#include "fake_backend.h"
#include "global_config.h"
#include "network/http_transport.h"
#include "test_environment.h"
#include "test_main.h"
#include "test_page_url.h"
#include "ui/snack_bar_service.h"
#include "ui/text_limit.h"

// The picture tests keep whole Answer values in a data column; addColumn and QFETCH pass them
// through the meta-type system, which has to know the type.
Q_DECLARE_METATYPE(Answer)

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

namespace {

// Gives the centre in scene coordinates, rounded to whole pixels. The scene starts at the window's
// top left corner, so the result can go straight to QTest::mouseClick.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Items made by views and repeaters have no QObject parent to search, so the
// search walks the visual tree; a popup is searched from its own item.
QQuickItem* findItem(QQuickItem* from, const QString& name) {
    // A null start is accepted, so callers can pass on the result of visualRoot unchecked and get
    // null back.
    if (!from) return nullptr;
    // The start item itself counts, and the search goes depth first, so the first match in child
    // order wins. Names such as "fieldEditor" occur in several fields; search from the field to
    // get the right one.
    if (from->objectName() == name) return from;
    const auto children = from->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

// Turns an item or a popup into the item a search can start from. The result is null when the
// object is neither an item nor has a contentItem, or when that content has no parent item yet.
QQuickItem* visualRoot(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item;
    // A popup: its content item sits in the popup's own item, with the header
    // and footer.
    auto* content = qvariant_cast<QQuickItem*>(object->property("contentItem"));
    return content ? content->parentItem() : nullptr;
}

}  // namespace

// Each test row gets a new engine and a new window with the gallery, made in init and destroyed in
// cleanup, so properties set on a component do not reach the next test. The backend lives for the
// whole run and is only reset between tests, and the snack bar service is a singleton that the
// tests clear themselves. A test finds an item or popup by objectName, drives it through view_
// with mouse and keys, and reads the outcome from properties and signal spies.
class QmlComponentsTest : public QObject {
    Q_OBJECT

  private:
    // Serves the pictures of the picture tests.
    std::unique_ptr<FakeBackend> backend_;
    // Declared before view_, because members are destroyed in reverse order and the view must go
    // before the engine its items run in.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickView> view_;

    // Valid only between init and cleanup, as it reads the view of the running test.
    QQuickItem* root() const { return view_->rootObject(); }

    // Searches from the given item or popup, or from the gallery's root when `from` is null. A
    // missing name logs a warning, and init has made warnings fail the test, so a mistyped name is
    // reported even where the caller does not check the result.
    QQuickItem* find(const char* name, QObject* from = nullptr) const {
        QQuickItem* found = findItem(visualRoot(from ? from : root()), QString::fromLatin1(name));
        if (!found) qWarning("no item named %s", name);
        return found;
    }

    // Popups are no items: they are found among the gallery's objects.
    QObject* findPopup(const char* name) const {
        // findChild walks QObject parents, which reach a popup declared in the gallery; the visual
        // tree that findItem walks would not list it as an item.
        QObject* found = root()->findChild<QObject*>(QString::fromLatin1(name));
        if (!found) qWarning("no popup named %s", name);
        return found;
    }

    // Sends one key click per byte, so the text must be plain ASCII. The keys go to the window,
    // which hands them to the item with active focus; click or focus the editor first.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(view_.get(), *c);
    }

    // A null item records a failure and returns instead of being dereferenced, so find can be
    // nested in the call. The calling test goes on after that. The click is sent to the window at
    // the item's centre and takes the usual route of a mouse event, so a disabled or covered item
    // is treated as it would be for a user.
    void click(QQuickItem* item) {
        if (!item) return QTest::qFail("nothing to click", __FILE__, __LINE__);
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centreOf(item));
    }

    // Opens a popup of the gallery and waits until it is fully shown.
    QObject* openPopup(const char* name) {
        QObject* popup = findPopup(name);
        if (!popup) return nullptr;
        QMetaObject::invokeMethod(popup, "open");
        // "opened" turns true only once the enter transition has ended. Returning earlier would
        // let clicks aim at items that are still moving. A popup that does not open within the
        // wait gives null, which the callers check with QVERIFY.
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); })) return nullptr;
        return popup;
    }

  private slots:
    void initTestCase() {
        // The graphics API has to be chosen before the first QQuickWindow exists. The software
        // renderer needs no GPU, which suits an offscreen platform.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        agent::setUpLookAndLanguage(*QCoreApplication::instance());
        backend_ = std::make_unique<FakeBackend>();
        // The backend has to exist before the console is pointed at it, and the configuration is
        // reloaded only after that.
        pointConsoleAt(*backend_);
        agent::GlobalConfig::reload();
    }
    void cleanupTestCase() {
        // Connections are dropped while the backend they may lead to still exists; only then is
        // the backend destroyed.
        agent::HttpTransport::clearConnections();
        backend_.reset();
    }

    void init() {
        // Any warning fails the test, unless the test expects it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The backend is shared by all tests, so what an earlier test left in it is cleared before
        // the new window can send a request.
        backend_->reset();
        engine_ = std::make_unique<QQmlEngine>();
        // Lets the engine resolve imports of modules whose QML lies in the program's resources
        // under this prefix. It has to be set before setSource, which resolves the gallery's
        // imports.
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Installed before any QML is loaded, so that the engine has it in place by the time the
        // first picture is requested.
        agent::installVerifiedNetworkAccess(*engine_);
        view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
        // The root item follows the window's size, so the gallery is 1280 x 800. Fixed points and
        // sizes in the tests rest on that, such as the sheet's centre at x = 640 and its lower
        // edge at y = 800.
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        view_->resize(1280, 800);
        view_->setSource(agent_test::testPageUrl(u"ComponentGallery.qml"));
        // A gallery that does not load stops here, and QtTest then skips the test function, which
        // would otherwise work on a null root.
        QCOMPARE(view_->status(), QQuickView::Ready);
        view_->show();
        // Input is sent only once the window is exposed; before that, items may not have been laid
        // out or be able to take focus.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }

    void cleanup() {
        // The view does not own an engine passed to its constructor. It goes first, because its
        // items still use the engine while they are destroyed.
        view_.reset();
        engine_.reset();
    }

    void fieldShowsValidatorErrorOnlyAfterInteraction() {
        QQuickItem* field = find("nameField");
        QVERIFY(field);
        QQuickItem* error = find("fieldError", field);
        QVERIFY(error);
        // Empty from the start, yet untouched: no error.
        QCOMPARE(field->property("errorText").toString(), QString());
        QVERIFY(!error->isVisible());

        // The spy starts before the first key, so the count below is exact: one signal per key,
        // each with the full text so far. "ab" gives two signals, the last one carrying "ab".
        QSignalSpy edited(field, SIGNAL(edited(QString)));
        click(find("fieldEditor", field));
        type("ab");
        QCOMPARE(edited.count(), 2);
        QCOMPARE(edited.last().first().toString(), QStringLiteral("ab"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("ab"));
        QCOMPARE(field->property("errorText").toString(), QString());

        // Two Backspaces take "ab" back to the empty text the field started with. The text is the
        // same as at the start, but the field has now been edited, so the validator's message
        // appears.
        QTest::keyClick(view_.get(), Qt::Key_Backspace);
        QTest::keyClick(view_.get(), Qt::Key_Backspace);
        QCOMPARE(field->property("errorText").toString(), QStringLiteral("请输入医院名称"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("请输入医院名称"));
    }

    void validateForcesTheErrorOnAnUntouchedField() {
        QQuickItem* field = find("nameField");
        QVERIFY(field);
        QVariant passed;
        // A QML function without type annotations returns a QVariant, so the return argument must
        // name that type; asking for a bool directly would not match the method.
        QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, passed));
        QCOMPARE(passed.toBool(), false);
        QCOMPARE(field->property("errorText").toString(), QStringLiteral("请输入医院名称"));

        // The owner's text counts, and a passing text clears the error.
        field->setProperty("text", QStringLiteral("仁和医院"));
        QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, passed));
        QCOMPARE(passed.toBool(), true);
        QCOMPARE(field->property("errorText").toString(), QString());
    }

    void ownerTextStaysBoundAfterEdits() {
        // A page binds the field's text to its view model and stores every
        // edit; later changes of the model must still reach the field.
        QQmlComponent component(engine_.get());
        component.setData(R"(
            import QtQuick
            import AgentConsole
            Item {
                property string model: "甲"
                property alias field: field
                OutlinedField {
                    id: field
                    width: 300
                    text: parent.model
                    onEdited: t => parent.model = t
                }
            })",
                          QUrl());
        // The test owns this object. It is declared after the component, so it is destroyed first,
        // and both are gone before cleanup destroys the engine.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        // A component's object has no place in a scene by itself. The visual parent puts it into
        // the window, where it can be clicked and take focus; it does not take ownership, which
        // stays with the unique_ptr.
        item->setParentItem(root());
        auto* field = qvariant_cast<QQuickItem*>(object->property("field"));
        click(find("fieldEditor", field));
        // Moves the cursor behind the text wherever the click put it, so the typed "x" gives "甲x"
        // and not "x甲".
        QTest::keyClick(view_.get(), Qt::Key_End);
        type("x");
        QCOMPARE(object->property("model").toString(), QStringLiteral("甲x"));
        // This is the point of the test. If the field assigned its own text property while
        // editing, the binding to the model would be gone and "乙" would not arrive. Both the field
        // and its inner editor are checked, as either one could keep the old text.
        object->setProperty("model", QStringLiteral("乙"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("乙"));
        QCOMPARE(find("fieldEditor", field)->property("text").toString(), QStringLiteral("乙"));
    }

    // Echo mode and glyph are read together in each state, so they cannot drift apart: masked goes
    // with "abc", plain with "password". The second click shows that the toggle returns to exactly
    // the state it started from.
    void maskToggleSwitchesEchoAndGlyph() {
        QQuickItem* field = find("passwordField");
        QVERIFY(field);
        QQuickItem* editor = find("fieldEditor", field);
        QQuickItem* toggle = find("maskToggle", field);
        QVERIFY(editor && toggle);
        const int password = 2;  // TextInput.Password
        const int normal = 0;
        QCOMPARE(editor->property("echoMode").toInt(), password);
        QCOMPARE(editor->property("passwordCharacter").toString(), QStringLiteral("•"));
        QCOMPARE(toggle->property("icon").toString(), QStringLiteral("abc"));

        click(toggle);
        QCOMPARE(editor->property("echoMode").toInt(), normal);
        QCOMPARE(toggle->property("icon").toString(), QStringLiteral("password"));

        click(toggle);
        QCOMPARE(editor->property("echoMode").toInt(), password);
        QCOMPARE(toggle->property("icon").toString(), QStringLiteral("abc"));
    }

    void lengthLimitRefusesFurtherInput_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<int>("limit");
        QTest::newRow("one line") << "titleField"
                                  << "fieldEditor" << 100;
        QTest::newRow("several lines") << "bodyField"
                                       << "fieldAreaEditor" << 2000;
    }
    void lengthLimitRefusesFurtherInput() {
        QFETCH(QString, fieldName);
        QFETCH(QString, editorName);
        QFETCH(int, limit);
        QQuickItem* field = find(qPrintable(fieldName));
        QVERIFY(field);
        // Leaves room for exactly one character: 99 of 100 in the one-line field, 1999 of 2000 in
        // the other. Of the typed "abc" only "a" fits, so the text ends in "字a" and the counter
        // reads "100/100" or "2000/2000".
        field->setProperty("text", QString(limit - 1, QChar(u'字')));
        QQuickItem* editor = find(qPrintable(editorName), field);
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        editor->forceActiveFocus();
        // The cursor is placed at the end explicitly, since text set from outside need not leave
        // it there and the check below looks at the end of the text.
        editor->setProperty("cursorPosition", limit - 1);
        type("abc");
        const QString text = field->property("text").toString();
        QCOMPARE(text.size(), limit);
        QVERIFY(text.endsWith(u"字a"));
        QCOMPARE(find(qPrintable("fieldCounter"), field)->property("text").toString(),
                 QStringLiteral("%1/%1").arg(limit));
    }

    // A full field keeps its text wherever the input goes: typed, pasted or
    // committed by an input method at the start or in the middle, only what
    // fits goes in and the end of the text stays. A character outside the
    // basic plane (two UTF-16 units) counts as one, as the back end counts.
    void aFullFieldKeepsItsTail_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("editorName");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("room");  // characters the field takes before it is full
        QTest::addColumn<int>("at");    // where the cursor stands, in characters
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("inserted");  // what of the input goes in
        const QString emoji = QStringLiteral("\U0001F600");
        const QString rare =
            QStringLiteral("\U00020BB7");  // a CJK character outside the basic plane
        const struct {
            const char* name;
            const char* editor;
            int limit;
        } fields[] = {{"titleField", "fieldEditor", 100}, {"bodyField", "fieldAreaEditor", 2000}};
        for (const auto& field : fields) {
            // Starts a data row whose name begins with the field's, so the seven cases stay
            // distinct between the two fields. newRow copies the name, so the temporary string may
            // go at the end of the statement.
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(field.name, what)));
            };
            const QString name = QString::fromLatin1(field.name);
            const QString editor = QString::fromLatin1(field.editor);
            row("typed at the start") << name << editor << field.limit << 0 << 0 << "type"
                                      << "ab"
                                      << "";
            row("typed in the middle") << name << editor << field.limit << 0 << 7 << "type"
                                       << "ab"
                                       << "";
            row("pasted in the middle") << name << editor << field.limit << 0 << 7 << "paste"
                                        << "abc"
                                        << "";
            // With room for two, "abcd" is cut to "ab" rather than refused as a whole; the rows
            // below expect the same of an input method's commit.
            row("pasted past the room") << name << editor << field.limit << 2 << 0 << "paste"
                                        << "abcd"
                                        << "ab";
            row("committed past the room") << name << editor << field.limit << 1 << 7 << "commit"
                                           << "上下"
                                           << "上";
            // One character of room takes the whole emoji although it is two UTF-16 units; the "x"
            // behind it is refused. A limit counted in units would either refuse the emoji or
            // split it.
            row("an emoji in the last room")
                << name << editor << field.limit << 1 << 7 << "commit" << emoji + "x" << emoji;
            row("a rare character pasted")
                << name << editor << field.limit << 1 << 0 << "paste" << rare + rare << rare;
        }
    }
    void aFullFieldKeepsItsTail() {
        QFETCH(QString, fieldName);
        QFETCH(QString, editorName);
        QFETCH(int, limit);
        QFETCH(int, room);
        QFETCH(int, at);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, inserted);
        QQuickItem* field = find(qPrintable(fieldName));
        QVERIFY(field);
        // Emoji inside, so that characters and UTF-16 units differ.
        const QString emoji = QStringLiteral("\U0001F600");
        const QString head =
            QStringLiteral("首") + emoji + QStringLiteral("一二三四五");  // 7 characters
        // Seven characters of head, one of tail and this filler add up to limit - room. With limit
        // 100 and room 2 the filler is 90, and 7 + 90 + 1 = 98. The distinct last character shows
        // at once if an insertion pushed the end of the text out.
        const int bodyLength = limit - room - 7 - 1;
        const QString start = head + QString(bodyLength, QChar(u'字')) + QStringLiteral("尾");
        field->setProperty("text", start);
        QQuickItem* editor = find(qPrintable(editorName), field);
        QVERIFY(editor && editor->isVisible());
        editor->forceActiveFocus();
        // Cursor positions count UTF-16 units, not characters. The head's seven characters include
        // one emoji, so position 7 in characters is 8 in units.
        const int cursor = at == 0 ? 0 : static_cast<int>(head.size());  // `at` is 0 or 7
        editor->setProperty("cursorPosition", cursor);

        if (how == "type") {
            type(qPrintable(input));
        } else if (how == "paste") {
            // A paste arrives as one change of several characters, unlike typed keys, so it tests
            // that an input is cut and not just accepted or refused. The text goes in through the
            // clipboard and the platform's own paste shortcut.
            QGuiApplication::clipboard()->setText(input);
            QTest::keySequence(view_.get(), QKeySequence::Paste);
        } else {
            // A commit from an input method also arrives as one string, but as an event of its own
            // and without key presses. It is sent straight to the editor, so no real input method
            // is needed.
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QCoreApplication::sendEvent(editor, &commit);
        }
        // The old text must be whole on both sides of the insertion. All positions here are in
        // UTF-16 units, matching the cursor; after an emoji at unit 8 the cursor stands at 10.
        const QString expected = start.left(cursor) + inserted + start.mid(cursor);
        QCOMPARE(field->property("text").toString(), expected);
        QCOMPARE(editor->property("text").toString(), expected);
        QCOMPARE(editor->property("cursorPosition").toInt(), cursor + inserted.size());
        // The counter works in characters, unlike the cursor. For the emoji row with limit 100 it
        // is 100 - 1 + 1, so "100/100", though the inserted text is two units long.
        QCOMPARE(
            find("fieldCounter", field)->property("text").toString(),
            QStringLiteral("%1/%2").arg(limit - room + agent::characterCount(inserted)).arg(limit));
    }

    // Tab moves from a one-line field into the next multi-line field's
    // editor and out of it; Ctrl+Tab types a tab character there.
    void tabLeavesAMultiLineField() {
        QQuickItem* title = find("fieldEditor", find("titleField"));
        QQuickItem* body = find("fieldAreaEditor", find("bodyField"));
        QVERIFY(title && body);
        // Focus is given directly, with Tab as its reason, so that the next Tab starts from the
        // title's editor whatever had focus before.
        title->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view_.get(), Qt::Key_Tab);
        QCOMPARE(view_->activeFocusItem(), body);
        const QString before = body->property("text").toString();
        QTest::keyClick(view_.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(view_->activeFocusItem(), body);
        QCOMPARE(body->property("text").toString().count(QLatin1Char('\t')),
                 before.count(QLatin1Char('\t')) + 1);
        // A plain Tab must leave without typing anything: the text is one character longer than
        // before, and that one is the tab from Ctrl+Tab.
        QTest::keyClick(view_.get(), Qt::Key_Tab);
        QCOMPARE(view_->activeFocusItem(), find("provinceRow"));
        QCOMPARE(body->property("text").toString().size(), before.size() + 1);
    }

    // The dialog opens with its action on the keyboard: Enter confirms,
    // Escape cancels; Tab then Enter presses "取消".
    void confirmDialogAnswersTheKeyboard() {
        QObject* dialog = openPopup("confirmDialog");
        QVERIFY(dialog);
        QSignalSpy confirmed(dialog, SIGNAL(confirmed()));
        QSignalSpy cancelled(dialog, SIGNAL(cancelled()));
        // Focus may settle a little after the popup has opened, and a key sent before that would
        // not reach the button, so the test waits for it.
        QTRY_VERIFY(find("confirmButton", dialog)->hasActiveFocus());
        QTest::keyClick(view_.get(), Qt::Key_Return);
        QCOMPARE(confirmed.count(), 1);
        // The signal is counted directly after the key, but the dialog remains visible while its
        // exit transition runs, so this check has to wait.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QVERIFY(openPopup("confirmDialog"));
        QTRY_VERIFY(find("confirmButton", dialog)->hasActiveFocus());
        // Cancel stands before the action in the focus order, so one step back from the action
        // reaches it.
        QTest::keyClick(view_.get(), Qt::Key_Backtab);
        QVERIFY(find("cancelButton", dialog)->hasActiveFocus());
        // Key_Enter is the key of the number pad, while Key_Return above is the main one; the
        // dialog has to answer to both. The spies count over both openings, so confirmed stays at
        // 1 from the first.
        QTest::keyClick(view_.get(), Qt::Key_Enter);
        QTRY_COMPARE(cancelled.count(), 1);
        QCOMPARE(confirmed.count(), 1);
    }

    // The keyboard's focus shows as a ring at least 3:1 against every
    // surface it can lie on; a click shows none.
    void focusRingStandsOutFromItsSurroundings() {
        QQuickItem* fab = find("fabButton", find("fab"));
        QVERIFY(fab);
        QQuickItem* ring = find("focusRing", fab);
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        // The reason is what matters: focus gained by Tab shows the ring, while focus gained by
        // the mouse, as at the end of this test, does not.
        fab->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(ring->isVisible());
        // The border is a grouped property, an object of its own, so its colour is read in two
        // steps.
        const QColor colour =
            ring->property("border").value<QObject*>()->property("color").value<QColor>();
        // The theme's colours are reached through QML, so a small object collects the surfaces in
        // one list. A new surface the ring can lie on has to be added here to be checked.
        QQmlComponent surfaces(engine_.get());
        surfaces.setData(
            "import AgentConsole\nimport QtQuick\nQtObject { property var all: [Theme.surface, "
            "Theme.surfaceContainerLow, Theme.surfaceContainer, Theme.surfaceContainerHigh, "
            "Theme.surfaceContainerHighest, Theme.background, Theme.primaryContainer, "
            "Theme.secondaryContainer, \"white\"] }",
            QUrl());
        std::unique_ptr<QObject> theme(surfaces.create());
        QVERIFY2(theme, qPrintable(surfaces.errorString()));
        // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted
        // by how bright it looks. Black gives 0 and white gives 1.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        for (const QVariant& surface : theme->property("all").toList()) {
            // The entry "white" is a string, not a colour like the others; the variant converts it
            // to a QColor by name.
            const QColor around = surface.value<QColor>();
            const double a = luminance(colour), b = luminance(around);
            // The lighter colour goes on top, so the ratio is at least 1 whichever of the two it
            // is. White against black gives 1.05 / 0.05 = 21; the ring needs 3.
            const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
            QVERIFY2(
                ratio >= 3.0,
                qPrintable(
                    QStringLiteral("%1 on %2: %3:1").arg(colour.name(), around.name()).arg(ratio)));
        }
        // Takes the keyboard focus away first, so that the click itself gives focus and the hidden
        // ring is due to the mouse.
        fab->setFocus(false);
        click(fab);
        QVERIFY(!ring->isVisible());
    }

    void confirmDialogOffersCancelFirst() {
        QObject* dialog = openPopup("confirmDialog");
        QVERIFY(dialog);
        QSignalSpy confirmed(dialog, SIGNAL(confirmed()));
        QSignalSpy cancelled(dialog, SIGNAL(cancelled()));
        QQuickItem* cancel = find("cancelButton", dialog);
        QQuickItem* confirm = find("confirmButton", dialog);
        QVERIFY(cancel && confirm);
        QCOMPARE(cancel->property("text").toString(), QStringLiteral("取消"));
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("删除"));
        // The order is judged by position on the screen, not by the order of the items in the
        // tree.
        QVERIFY(centreOf(cancel).x() < centreOf(confirm).x());
        QCOMPARE(find("confirmText", dialog)->property("text").toString(),
                 QStringLiteral("是否删除张三医生的信息？"));

        click(confirm);
        QCOMPARE(confirmed.count(), 1);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Checked only after the dialog is gone, so a cancelled signal sent while it closes would
        // be caught too.
        QCOMPARE(cancelled.count(), 0);

        QVERIFY(openPopup("confirmDialog"));
        click(cancel);
        QTRY_COMPARE(cancelled.count(), 1);
        QCOMPARE(confirmed.count(), 1);

        QVERIFY(openPopup("confirmDialog"));
        QTest::keyClick(view_.get(), Qt::Key_Escape);
        // The same spies run through all three openings: cancelled is 1 after the click on the
        // button and 2 after Escape.
        QTRY_COMPARE(cancelled.count(), 2);
    }

    void busyConfirmDialogStaysOpenUntilClosed() {
        QObject* dialog = findPopup("confirmDialog");
        QVERIFY(dialog);
        // Set before opening. With this off, confirming only reports the wish, and the page closes
        // the dialog once its request is done.
        dialog->setProperty("closeOnConfirm", false);
        QVERIFY(openPopup("confirmDialog"));
        QSignalSpy cancelled(dialog, SIGNAL(cancelled()));
        click(find("confirmButton", dialog));
        QVERIFY(dialog->property("opened").toBool());

        dialog->setProperty("busy", true);
        QVERIFY(find("confirmBusy", dialog)->isVisible());
        QVERIFY(!find("confirmButton", dialog)->isVisible());
        // While busy, neither Escape nor a click outside may close the dialog; the point (5, 5)
        // lies in the window's corner, away from the centred buttons. "opened" turns false as soon
        // as closing begins, so the check that follows needs no waiting.
        QTest::keyClick(view_.get(), Qt::Key_Escape);
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->property("opened").toBool());

        // The request completed: the page closes it; that is no cancellation.
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(cancelled.count(), 0);
    }

    void bottomSheetDismissedByOutsideClickOnly() {
        QObject* sheet = openPopup("sheet");
        QVERIFY(sheet);
        QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
        QQuickItem* panel = find("sheetPanel", sheet);
        QVERIFY(panel);
        // The sheet is 640 wide and centred in the 1280 wide window, so it covers x from 320 to
        // 960. Its lower edge lies on the window's, at y = 800.
        QCOMPARE(panel->width(), 640.0);
        QCOMPARE(centreOf(panel).x(), 640);
        QTRY_COMPARE(panel->mapToScene(QPointF(0, panel->height())).y(), 800.0);

        // A click on the sheet itself changes nothing.
        QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                          panel->mapToScene(QPointF(panel->width() - 10, 40)).toPoint());
        QVERIFY(sheet->property("opened").toBool());

        // x = 100 is left of the sheet's edge at 320, so this click falls outside.
        QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(dismissed.count(), 1);

        // Closed by its content (the submit button): not a dismissal.
        QVERIFY(openPopup("sheet"));
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(dismissed.count(), 1);

        QVERIFY(openPopup("sheet"));
        // Escape counts as a dismissal like the outside click, so the count goes from 1 to 2. Only
        // a close called from code leaves it alone.
        QTest::keyClick(view_.get(), Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(dismissed.count(), 2);
    }

    void dateRangePickerRefusesDaysOutsideItsBounds() {
        QObject* picker = findPopup("rangePicker");
        QVERIFY(picker);
        // The bounds are set before opening, because opening chooses the month to show from them.
        picker->setProperty("firstDate", QStringLiteral("2024-01-01"));
        picker->setProperty("lastDate", QStringLiteral("2024-03-20"));
        QVERIFY(openPopup("rangePicker"));
        QSignalSpy accepted(picker, SIGNAL(accepted(QString, QString)));
        auto* grid = qvariant_cast<QObject*>(picker->property("grid"));
        QVERIFY(grid);
        // Opening shows the last allowed month, since today lies after it.
        QCOMPARE(find("monthTitle", picker)->property("text").toString(),
                 QStringLiteral("2024年3月"));
        QVERIFY(!find("nextMonth", picker)->isEnabled());

        // 21 March is one day past the last allowed day. The click must leave the selection empty
        // rather than move it to the nearest allowed day.
        click(find("day_2024-03-21", picker));
        QCOMPARE(grid->property("selectionStart").toString(), QString());
        click(find("day_2024-03-05", picker));
        // A refused day in the middle of a selection must not end or restart it: the 5th stays the
        // start, the 25th is ignored, and the 12th then completes the range.
        click(find("day_2024-03-25", picker));
        click(find("day_2024-03-12", picker));
        QVERIFY(find("pickerAccept", picker)->isEnabled());
        QCOMPARE(find("pickerHeadline", picker)->property("text").toString(),
                 QStringLiteral("3月5日 – 3月12日"));

        // Back to January: no month before the earliest day.
        click(find("previousMonth", picker));
        // Two steps lead from March to January, the month of the first allowed day, where the
        // button back is disabled. The chosen range must survive the paging, as it is accepted
        // from here.
        click(find("previousMonth", picker));
        QCOMPARE(find("monthTitle", picker)->property("text").toString(),
                 QStringLiteral("2024年1月"));
        QVERIFY(!find("previousMonth", picker)->isEnabled());

        click(find("pickerAccept", picker));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().at(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(accepted.first().at(1).toString(), QStringLiteral("2024-03-12"));
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    void timePickerReportsTheChosenTime() {
        QObject* picker = openPopup("timePicker");
        QVERIFY(picker);
        QSignalSpy accepted(picker, SIGNAL(accepted(int, int)));
        QQuickItem* hours = find("hourTumbler", picker);
        QCOMPARE(hours->property("currentIndex").toInt(), 9);
        QCOMPARE(find("minuteTumbler", picker)->property("currentIndex").toInt(), 30);
        // The wheel starts at 0, so its index is the hour itself. The headline pads it to two
        // digits, "07:30", and the minute keeps its starting value of 30.
        hours->setProperty("currentIndex", 7);
        QCOMPARE(find("pickerHeadline", picker)->property("text").toString(),
                 QStringLiteral("07:30"));
        click(find("pickerAccept", picker));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().at(0).toInt(), 7);
        QCOMPARE(accepted.first().at(1).toInt(), 30);
    }

    // One day takes a click and then a second click on it, or "确定".
    void dateRangePickerTakesOneDay_data() {
        QTest::addColumn<bool>("byAccept");
        QTest::newRow("second click") << false;
        QTest::newRow("确定") << true;
    }
    void dateRangePickerTakesOneDay() {
        QFETCH(bool, byAccept);
        QObject* picker = findPopup("rangePicker");
        QVERIFY(picker);
        picker->setProperty("lastDate", QStringLiteral("2024-03-20"));
        QVERIFY(openPopup("rangePicker"));
        QSignalSpy accepted(picker, SIGNAL(accepted(QString, QString)));
        // Before the first click there is nothing to accept. One click already makes a valid
        // choice of one day, so the button and the hint appear together, but nothing is reported
        // yet.
        QVERIFY(!find("pickerAccept", picker)->isEnabled());
        QVERIFY(!find("singleDayHint", picker)->isVisible());
        click(find("day_2024-03-05", picker));
        QVERIFY(find("pickerAccept", picker)->isEnabled());
        QVERIFY(find("singleDayHint", picker)->isVisible());
        QCOMPARE(accepted.count(), 0);
        // Both ways must end alike: one signal whose start and end are the same day, and a closed
        // picker.
        click(find(byAccept ? "pickerAccept" : "day_2024-03-05", picker));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().at(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(accepted.first().at(1).toString(), QStringLiteral("2024-03-05"));
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // A quick range takes its days at once, cut to the picker's bounds; one
    // with no allowed day cannot be pressed.
    void dateRangePickerShortcuts_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("start");  // "" when it cannot be pressed
        QTest::addColumn<QString>("end");
        QTest::newRow("今天") << "2024-01-01"
                              << "今天"
                              << "2024-03-15"
                              << "2024-03-15";
        QTest::newRow("昨天") << "2024-01-01"
                              << "昨天"
                              << "2024-03-14"
                              << "2024-03-14";
        // Seven days counting today: the 9th to the 15th, both included.
        QTest::newRow("最近7天") << "2024-01-01"
                                 << "最近7天"
                                 << "2024-03-09"
                                 << "2024-03-15";
        QTest::newRow("本月") << "2024-01-01"
                              << "本月"
                              << "2024-03-01"
                              << "2024-03-15";
        // Seven days would start on the 9th, but the first allowed day is the 12th, so the range
        // is shortened and not refused.
        QTest::newRow("最近7天 cut") << "2024-03-12"
                                     << "最近7天"
                                     << "2024-03-12"
                                     << "2024-03-15";
        // Yesterday is the 14th and the first allowed day the 15th, so nothing is left of the
        // range and the button is disabled.
        QTest::newRow("昨天 before the first day") << "2024-03-15"
                                                   << "昨天"
                                                   << ""
                                                   << "";
    }
    void dateRangePickerShortcuts() {
        QFETCH(QString, first);
        QFETCH(QString, shortcut);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QObject* picker = findPopup("rangePicker");
        QVERIFY(picker);
        auto* grid = qvariant_cast<QObject*>(picker->property("grid"));
        // Fixes today's date, so the expected days do not depend on when the test runs.
        grid->setProperty("today", QStringLiteral("2024-03-15"));
        picker->setProperty("firstDate", first);
        picker->setProperty("lastDate", QStringLiteral("2024-03-15"));
        QVERIFY(openPopup("rangePicker"));
        QSignalSpy accepted(picker, SIGNAL(accepted(QString, QString)));
        // The buttons are named by their position, so this list must follow the picker's order.
        // The text compared below shows whether it does.
        const int index = QStringList{"今天", "昨天", "最近7天", "本月"}.indexOf(shortcut);
        QQuickItem* button =
            find(qPrintable(QStringLiteral("rangeShortcut_%1").arg(index)), picker);
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), shortcut);
        QCOMPARE(button->isEnabled(), !start.isEmpty());
        // Clicked even when disabled: the press must then report nothing and leave the picker
        // open.
        click(button);
        if (start.isEmpty()) {
            QCOMPARE(accepted.count(), 0);
            QVERIFY(picker->property("opened").toBool());
            return;
        }
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().at(0).toString(), start);
        QCOMPARE(accepted.first().at(1).toString(), end);
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // Hours and minutes typed as digits; a full hour goes on to the minutes
    // and Enter takes the time.
    void timePickerTakesTypedTimes_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("0930") << "0930" << 9 << 30;
        // No two-digit hour begins with 9, so the 9 is complete by itself and "30" goes to the
        // minutes.
        QTest::newRow("930: no hour starts with 9") << "930" << 9 << 30;
        QTest::newRow("2359") << "2359" << 23 << 59;
        // The 1 could still become 10 to 19, so the minutes are not reached and keep the starting
        // 30 when Enter takes the time.
        QTest::newRow("1 stays open for a second digit") << "1" << 1 << 30;
        // The 2 waits for a second digit, but 25 is no hour, so the 5 replaces it as the hour. No
        // digit is left for the minutes, which stay at 30.
        QTest::newRow("25: no hour 25, so 5") << "25" << 5 << 30;
        QTest::newRow("77: 07:07") << "77" << 7 << 7;
        QTest::newRow("0005") << "0005" << 0 << 5;
        // 12 fills the hour and 34 the minute; the 5 then starts the minute afresh, giving 12:05.
        QTest::newRow("a digit past a full minute starts again") << "12345" << 12 << 5;
    }
    void timePickerTakesTypedTimes() {
        QFETCH(QString, keys);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QObject* picker = openPopup("timePicker");
        QVERIFY(picker);
        QSignalSpy accepted(picker, SIGNAL(accepted(int, int)));
        // The digits go to whichever wheel has focus, so typing waits until the hours have it.
        QTRY_VERIFY(find("hourTumbler", picker)->hasActiveFocus());
        type(qPrintable(keys));
        QTest::keyClick(view_.get(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().at(0).toInt(), hour);
        QCOMPARE(accepted.first().at(1).toInt(), minute);
    }

    // Assistive technology sets a wheel's value, and reads it after the
    // wheel turned by other means.
    void timeWheelTakesAValueFromAssistiveTechnology() {
        QObject* picker = openPopup("timePicker");
        QVERIFY(picker);
        QQuickItem* hours = find("hourTumbler", picker);
        // QAccessible keeps this interface in its own cache and owns it; the test must not delete
        // it.
        QAccessibleInterface* wheel = QAccessible::queryAccessibleInterface(hours);
        QVERIFY(wheel);
        QCOMPARE(wheel->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = wheel->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 23);
        // Setting the value through the accessible interface has to move the wheel itself, so both
        // its index and the headline follow, with the minutes left at 30.
        value->setCurrentValue(14);
        QCOMPARE(hours->property("currentIndex").toInt(), 14);
        QCOMPARE(find("pickerHeadline", picker)->property("text").toString(),
                 QStringLiteral("14:30"));
        QTRY_VERIFY(hours->hasActiveFocus());
        // Now the other direction: the wheel is turned by a key, from 14 to 15, and the interface
        // must report the new value both as a number and as its description.
        QTest::keyClick(view_.get(), Qt::Key_Down);
        QCOMPARE(value->currentValue().toInt(), 15);
        QCOMPARE(wheel->text(QAccessible::Description), QStringLiteral("15"));
    }

    // What the service shows and keeps waiting after a run of requests:
    // a repeat counts on the bar it matches, and at most three distinct
    // texts wait, the oldest giving way.
    void snackBarsCollapseAndTheQueueIsBounded_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("waiting");
        const QString wrong = QStringLiteral("用户名或密码错误");
        QTest::newRow("thirteen wrong passwords")
            << QStringList(13, wrong) << wrong << 13 << QStringList{};
        // "A" is already waiting when it is asked for again, so it is not queued twice. The bar on
        // show has another text, so its count stays 1.
        QTest::newRow("repeats of a waiting text") << QStringList{"保存成功", "A", "B", "A", "A"}
                                                   << "保存成功" << 1 << QStringList{"A", "B"};
        // "0" is on show while "1", "2" and "3" fill the three places; "4" then pushes out "1",
        // and "5" pushes out "2".
        QTest::newRow("the oldest waiting text gives way")
            << QStringList{"0", "1", "2", "3", "4", "5"} << "0" << 1 << QStringList{"3", "4", "5"};
        QTest::newRow("a text of the bar on show again")
            << QStringList{"A", "B", "A"} << "A" << 2 << QStringList{"B"};
    }
    void snackBarsCollapseAndTheQueueIsBounded() {
        QFETCH(QStringList, texts);
        QFETCH(QString, current);
        QFETCH(int, count);
        QFETCH(QStringList, waiting);
        auto& service = agent::SnackBarService::instance();
        // The service is a singleton that outlives each test's window, so what earlier tests left
        // is cleared first.
        service.clearQueue();
        for (const QString& text : texts) service.show(text);
        QCOMPARE(service.currentText(), current);
        QCOMPARE(service.currentCount(), count);
        QCOMPARE(service.waitingTexts(), waiting);
        // The history records each request, even those counted on another bar or pushed out of the
        // queue. It also holds requests from before this test, so only its last entries are
        // compared.
        QCOMPARE(service.history().mid(service.history().size() - texts.size()), texts);
        // Searched from the window's content item, which lies above the gallery's root and so also
        // covers items placed beside it.
        QQuickItem* bar = find("snackBar", view_->contentItem());
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(find("snackBarText", view_->contentItem())->property("text").toString(), current);
        // The count is shown only from two on; a single message carries no "×1".
        QCOMPARE(find("snackBarCount", view_->contentItem())->isVisible(), count > 1);
        if (count > 1)
            QCOMPARE(find("snackBarCount", view_->contentItem())->property("text").toString(),
                     QStringLiteral("×%1").arg(count));
        service.clearQueue();
        QTRY_VERIFY(!bar->isVisible());
    }

    // Each bar shows for its time, then the next waiting one; a repeat of
    // the bar on show starts its time again.
    void snackBarsShowOneAfterAnother() {
        auto& service = agent::SnackBarService::instance();
        service.clearQueue();
        service.show(QStringLiteral("第一条"), 150);
        service.show(QStringLiteral("第二条"), 150);
        QQuickItem* text = find("snackBarText", view_->contentItem());
        QCOMPARE(text->property("text").toString(), QStringLiteral("第一条"));
        // Waits for the first bar's time to run out, after which the waiting text moves onto the
        // bar and the queue is empty.
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("第二条"));
        QCOMPARE(service.waitingCount(), 0);
        // This text is now the one on show, so the repeat raises its count to 2 instead of waiting
        // as another bar.
        service.show(QStringLiteral("第二条"), 150);
        QCOMPARE(find("snackBarCount", view_->contentItem())->property("text").toString(),
                 QStringLiteral("×2"));
        QTRY_VERIFY(!find("snackBar", view_->contentItem())->isVisible());
        QCOMPARE(service.currentText(), QString());
    }

    void pullingTheListDownAsksForARefresh_data() {
        QTest::addColumn<int>("pull");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("past the threshold") << 200 << 1;
        QTest::newRow("short pull") << 40 << 0;
    }
    void pullingTheListDownAsksForARefresh() {
        QFETCH(int, pull);
        QFETCH(int, refreshes);
        QQuickItem* list = find("list");
        QVERIFY(list);
        QSignalSpy refresh(list, SIGNAL(refreshRequested()));
        // The drag starts at the list's middle, 20 pixels below its upper edge, so that it begins
        // inside the list.
        QPoint at = list->mapToScene(QPointF(list->width() / 2, 20)).toPoint();
        QTest::mousePress(view_.get(), Qt::LeftButton, {}, at);
        // The way is split into ten moves, 20 pixels each for a pull of 200 and 4 for one of 40,
        // with a pause between them. One jump from press to release would not look like a drag to
        // the list.
        for (int step = 0; step < 10; ++step) {
            at.ry() += pull / 10;
            QTest::mouseMove(view_.get(), at, 16);
        }
        QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, at, 16);
        QCOMPARE(refresh.count(), refreshes);

        // The indicator follows the "refreshing" property, whether or not the pull before it asked
        // for a refresh.
        list->setProperty("refreshing", true);
        QTRY_VERIFY(find("refreshIndicator", list)->isVisible());
    }

    void aTouchpadPullAsksForARefresh() {
        QQuickItem* list = find("list");
        QVERIFY(list);
        QSignalSpy refresh(list, SIGNAL(refreshRequested()));
        // The event carries its device, which lets the list tell a touchpad from a mouse wheel.
        // The events are sent synchronously, so a local device lives long enough.
        const QPointingDevice touchpad("touchpad", 4242, QInputDevice::DeviceType::TouchPad,
                                       QPointingDevice::PointerType::Finger,
                                       QInputDevice::Capability::Position |
                                           QInputDevice::Capability::Scroll |
                                           QInputDevice::Capability::PixelScroll,
                                       2, 0);
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, 40));
        // Two fingers moving down at the top of the list: content pulled down.
        for (int step = 0; step < 6; ++step) {
            // Six updates of 30 pixels make 180 in all, more than the 72 checked below. No event
            // marks the end of the scrolling, so the request is waited for and does not follow
            // from a release as with the mouse.
            QWheelEvent wheel(at, view_->mapToGlobal(at), QPoint(0, 30), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false,
                              Qt::MouseEventNotSynthesized, &touchpad);
            QCoreApplication::sendEvent(view_.get(), &wheel);
        }
        QVERIFY(list->property("pullDistance").toReal() >= 72);
        QVERIFY(refresh.wait());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(list->property("pullDistance").toReal(), 0.0);
    }

    void railLabelsFitAndTheMenuCollapsesIt() {
        QQuickItem* rail = find("rail");
        QVERIFY(rail);
        QSignalSpy chosen(rail, SIGNAL(destinationChosen(int)));
        QQuickItem* longest = find("railEntry5", rail);
        QVERIFY(longest);
        // Every label ends inside the rail: none is cut.
        for (int i = 0; i < 11; ++i) {
            QQuickItem* entry = find(qPrintable(QStringLiteral("railEntry%1").arg(i)), rail);
            if (!entry) continue;  // not yet created by the list
            const auto texts = entry->findChildren<QQuickItem*>();
            for (QQuickItem* text : texts) {
                if (text->property("text").toString().isEmpty() || !text->isVisible()) continue;
                // The label's right edge is mapped into the rail's coordinates, because the label
                // sits deeper in the tree. It must stop 12 pixels short of the rail's edge.
                const qreal right = text->mapToItem(rail, QPointF(text->width(), 0)).x();
                QVERIFY2(right <= rail->width() - 12,
                         qPrintable(text->property("text").toString()));
            }
        }
        click(longest);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 5);

        click(find("railMenuButton", rail));
        // The same button works both ways: 80 wide when collapsed, over 200 again after a second
        // click. The width is waited for, as it need not change at once.
        QTRY_COMPARE(rail->width(), 80.0);
        click(find("railMenuButton", rail));
        QTRY_VERIFY(rail->width() > 200);
    }

    void imageTileDecodesAtTileSizeAndShowsPlaceholderOnFailure() {
        QQuickItem* tile = find("coverTile");
        QVERIFY(tile);
        QQuickItem* placeholder = find("imagePlaceholder", tile);
        // Registered before the source is set, because the load can fail at once. It exempts this
        // one expected warning from the rule set in init, and the test also fails if the warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nonexistent/cover.png"));
        tile->setProperty("source", QUrl::fromLocalFile("/nonexistent/cover.png"));
        QTRY_COMPARE(tile->property("status").toInt(), 3);  // Image.Error
        QVERIFY(placeholder->isVisible());

        QImage big(4000, 2000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        const QString path = QDir(QDir::tempPath()).filePath("big-cover.png");
        QVERIFY(big.save(path));
        tile->setProperty("source", QUrl::fromLocalFile(path));
        QTRY_COMPARE(tile->property("status").toInt(), 1);  // Image.Ready
        QVERIFY(!placeholder->isVisible());
        // Decoded just large enough to cover the 100 x 100 tile, not 4000 wide.
        QQuickItem* image = find("image", tile);
        // The picture is 2:1 and must cover a square, so its shorter side decides: 2000 is scaled
        // to 100 and 4000 with it to 200. On a screen with a higher pixel ratio both grow by that
        // factor.
        QCOMPARE(image->implicitHeight(), 100 * view_->devicePixelRatio());
        QCOMPARE(image->implicitWidth(), 200 * view_->devicePixelRatio());
    }

    // The viewer shows the picture fitted to the window, decoded at that
    // size: a huge picture never takes its own size in memory.
    void pictureViewerDecodesAtTheSizeShown() {
        QQuickItem* tile = find("coverTile");
        QVERIFY(tile);
        QImage big(4000, 2000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        const QString path = QDir(QDir::tempPath()).filePath("big-viewed.png");
        QVERIFY(big.save(path));
        tile->setProperty("source", QUrl::fromLocalFile(path));
        QVariant opened;
        // The tile's function hands back the viewer it opened, so the test searches that object
        // and needs no name for it.
        QMetaObject::invokeMethod(tile, "view", Q_RETURN_ARG(QVariant, opened));
        auto* viewer = opened.value<QObject*>();
        QVERIFY(viewer);
        QQuickItem* picture = find("viewerImage", viewer);
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1);  // Image.Ready
        // Decoded just large enough to cover the area it is fitted in (the
        // window less the viewer's margins), not 4000 wide.
        const qreal ratio = view_->devicePixelRatio();
        QVERIFY(picture->height() > 0);
        // The decoded height is the shown height in device pixels, rounded up so the picture is
        // not stretched. The width is compared with the height and not with a fixed number, which
        // also checks that the 2:1 shape is kept.
        QCOMPARE(picture->implicitHeight(), std::ceil(picture->height() * ratio));
        QCOMPARE(picture->implicitWidth(), 2 * picture->implicitHeight());
        QMetaObject::invokeMethod(viewer, "close");
    }

    // A picture address that sends too much ends in the placeholder as soon
    // as the download passes the limit: one that never stops, or a real
    // picture that is too large (it would show without the limit).
    void anOversizedPictureEndsInThePlaceholder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Answer>("answer");
        Answer endless;
        endless.delivery = Delivery::Endless;
        endless.contentType = "image/png";
        endless.body = QByteArray(64 * 1024, 'p');
        QTest::newRow("endless") << "/pictures/endless.png" << endless;

        // An uncompressed picture of 25 MB.
        QImage large(2900, 2900, QImage::Format_RGB888);
        large.fill(Qt::darkYellow);
        Answer tooLarge;
        QBuffer buffer(&tooLarge.body);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(large.save(&buffer, "BMP"));
        // Guards the premise of the row: if the limit were raised above this size, the picture
        // would load and the row would test nothing.
        QVERIFY(tooLarge.body.size() > agent::kLargestPicture);
        tooLarge.contentType = "image/bmp";
        QTest::newRow("a picture of 25 MB") << "/pictures/large.bmp" << tooLarge;
    }
    void anOversizedPictureEndsInThePlaceholder() {
        QFETCH(QString, path);
        QFETCH(Answer, answer);
        // The answer is registered before the source is set, since setting it starts the download.
        backend_->answer("GET", path, answer);
        QQuickItem* tile = find("coverTile");
        QVERIFY(tile);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ImageTile.qml.*QQuickImage"));
        tile->setProperty("source", backend_->url(path));
        // The wait is longer than usual, because the data up to the limit has to be sent before
        // the download can be broken off.
        QTRY_COMPARE_WITH_TIMEOUT(tile->property("status").toInt(), 3, 15000);  // Image.Error
        QVERIFY(find("imagePlaceholder", tile)->isVisible());
        if (answer.delivery == Delivery::Endless) {
            // The console broke the stream off near the limit: what the
            // sockets held on the way is all it got beyond it.
            QTRY_VERIFY(backend_->brokenOffStreams() == 1);
            // A quarter above the limit is allowed for data already on its way when the console
            // stops reading. A console that went on reading would soon pass it.
            QVERIFY2(backend_->streamedBytes() < agent::kLargestPicture * 5 / 4,
                     qPrintable(QString::number(backend_->streamedBytes())));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc file is included after
// it; without that the slots could not be found and the program would not link.
AGENT_TEST_MAIN(QmlComponentsTest, Gui)
#include "qml_components_test.moc"
