pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The line under the current tab of a row of tabs (a horizontal list view),
// moving with it. Drawn in the list's content rather than as its highlight:
// Qt 6.4 makes no highlight from a bound component.
Rectangle {
    id: underline

    required property ListView view
    readonly property Item _tab: view.currentItem

    parent: view.contentItem
    visible: _tab !== null
    x: _tab ? _tab.x + (_tab.width - width) / 2 : 0
    y: _tab ? _tab.y + _tab.height - height : 0
    width: _tab ? Math.max(24, _tab.width - 32) : 0
    height: 3
    radius: 1.5
    color: Theme.primary

    Behavior on x {
        NumberAnimation { duration: Theme.animationMs }
    }
    Behavior on width {
        NumberAnimation { duration: Theme.animationMs }
    }
}
