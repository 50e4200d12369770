/*
 * Searches a window's object and item trees, sends it mouse and key events, and records warnings
 * through a process-wide Qt message handler. Typing builds on the search and the click.
 * WarningCapture objects keep no state of their own: they work on one file-level list and handler
 * pointer, so creating one empties the list and takes over the handler until it is destroyed.
 */
#include "quick_test_helpers.h"

#include <QMutex>
#include <QTest>

QObject* findNamed(QObject* root, const QString& name) {
    if (root == nullptr) return nullptr;
    if (root->objectName() == name) return root;
    // An item's visual children need not be its QObject children, so both sets are merged. The
    // contains() checks keep a child found in both from being walked twice.
    QObjectList next = root->children();
    if (auto* window = qobject_cast<QQuickWindow*>(root)) {
        if (!next.contains(window->contentItem())) next.append(window->contentItem());
    }
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems())
            if (!next.contains(child)) next.append(child);
    }
    for (QObject* child : next)
        if (QObject* found = findNamed(child, name)) return found;
    return nullptr;
}

QQuickItem* findItem(QObject* root, const QString& name) {
    return qobject_cast<QQuickItem*>(findNamed(root, name));
}

bool showsText(QQuickWindow* window, const QString& text) {
    QList<QQuickItem*> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        // Skipping a hidden item skips its whole subtree, which is invisible with it.
        if (!item->isVisible()) continue;
        if (item->property("text").toString() == text) return true;
        items.append(item->childItems());
    }
    return false;
}

bool shownOnScreen(QQuickItem* item) {
    return item != nullptr && item->isVisible() && item->window() != nullptr;
}

void clickItem(QQuickItem* item) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
}

void typeInto(QQuickItem* field, const QString& text) {
    QQuickItem* editor = findItem(field, QStringLiteral("fieldEditor"));
    QVERIFY(editor);
    clickItem(editor);
    // Key events go to the item with active focus, so typing waits until the click has given it to
    // the editor.
    QTRY_VERIFY(editor->hasActiveFocus());
    // QTest types whole texts into widgets only; a window takes keys.
    for (const QChar character : text) QTest::keyClick(field->window(), character.toLatin1());
}

bool stackBusy(QQuickWindow* window) {
    QList<QQuickItem*> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        // Matched by class name because Qt keeps this C++ type in its private headers.
        if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return true;
        items.append(item->childItems());
    }
    return false;
}

namespace {

// Qt calls the handler on whichever thread logs, so access to the list is guarded.
QMutex capturedMutex;
QStringList captured;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        // The lock ends with this block, so the previous handler runs without it being held.
        const QMutexLocker lock(&capturedMutex);
        captured << QStringLiteral("[%1] %2").arg(QLatin1String(context.category), message);
    }
    if (previous) previous(type, context, message);
}

}  // namespace

WarningCapture::WarningCapture() {
    clear();
    previous = qInstallMessageHandler(collect);
}

WarningCapture::~WarningCapture() {
    qInstallMessageHandler(previous);
}

QStringList WarningCapture::messages() const {
    const QMutexLocker lock(&capturedMutex);
    return captured;
}

void WarningCapture::clear() {
    const QMutexLocker lock(&capturedMutex);
    captured.clear();
}

void saveScreenshot(QQuickWindow& window, const QString& name) {
    const QByteArray directory = qgetenv("AGENT_SCREENSHOT_DIR");
    if (directory.isEmpty()) return;
    QVERIFY(window.grabWindow().save(QString::fromLocal8Bit(directory) + '/' + name));
}
