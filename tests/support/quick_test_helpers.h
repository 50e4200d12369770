// Finding, clicking and typing into QML items of a window, the way a user
// would reach them, and catching every QML warning.
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

// The first object named `name` under `root`: QObject children, visual
// children and the items of loaders.
QObject* findNamed(QObject* root, const QString& name);
QQuickItem* findItem(QObject* root, const QString& name);

// Saves the window as `name` in $AGENT_SCREENSHOT_DIR when that is set (the
// README's screenshots); fails the test if the file cannot be written.
void saveScreenshot(QQuickWindow& window, const QString& name);

// Whether some visible item of the window (popups included) shows the text.
bool showsText(QQuickWindow* window, const QString& text);

// Whether the item and all its visual ancestors are visible.
bool shownOnScreen(QQuickItem* item);

// Mouse press and release on the middle of the item.
void clickItem(QQuickItem* item);

// Clicks an outlined field's editor and types the text (Latin-1 only).
void typeInto(QQuickItem* field, const QString& text);

// True when any StackView in the window is in a transition.
bool stackBusy(QQuickWindow* window);

// Collects every warning and error message (QML's included) while it lives.
class WarningCapture {
  public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    QStringList messages() const;
    void clear();
};
