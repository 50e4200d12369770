import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// A lazy list with pull-to-refresh: dragging the list down past the
// threshold (with a mouse, a finger or a touchpad) and letting go asks for a
// refresh. The indicator spins while `refreshing` is true, for a list that
// wants it; the console's list pages leave it false, so the indicator ends
// at once while their reload runs and the rows shown stay.
//
// Given a `table` (a list page's ListTable) it works like a table: the search
// box (Ctrl+F), the row count, the sort and "导出" above the rows; rows take
// the keyboard (arrows move, Enter opens, Ctrl+C and the context menu copy);
// F5 and Ctrl+R reload; Ctrl+N asks for the create form where `canCreate`.
ListView {
    id: list

    property bool refreshing: false
    // Shown in the middle when the list has no rows.
    property string emptyText
    // How far the list must be pulled beyond its top.
    property real pullThreshold: 72
    // A ListTable: the rows shown, with their search, sort and export.
    property ListTable table: null
    // The suggested name of an export file.
    property string exportName: "列表"
    // The column captions (an item), kept above the rows with the tools.
    property Item captions: null
    // Ctrl+N emits createRequested.
    property bool canCreate: false
    readonly property ListTools tools: toolsLoader.item as ListTools

    signal refreshRequested
    signal createRequested

    // Enter and the menu's "打开": the current row does what a click on it does.
    function openCurrent() {
        // Rows are any delegate with a clicked() signal.
        if (currentItem && typeof currentItem.clicked === "function") // qmllint disable type
            currentItem.clicked()
    }
    function focusSearch() {
        if (tools) {
            tools.searchField.forceActiveFocus()
            tools.searchField.selectAll()
        }
    }

    // How far the list is pulled down beyond its top, 0 when it is not.
    readonly property real pullDistance: Math.max(0, originY - topMargin - contentY, _trackpadPull)
    property bool _armed: false
    // A touchpad scrolls with wheel events, which never move the list past its
    // top: their pull is counted here, and the gesture ends when they stop.
    property real _trackpadPull: 0

    model: table
    // Rows older than a change made elsewhere take no press until their
    // reload is in; the list still scrolls.
    Binding {
        target: list.contentItem
        property: "enabled"
        value: list.table === null || list.table.rowsCurrent
    }
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    boundsMovement: Flickable.FollowBoundsBehavior
    ScrollBar.vertical: ScrollBar {}
    topMargin: tools ? tools.height : 0
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    highlightResizeDuration: 0
    // The keyboard's row, marked only while the list has the keyboard.
    highlight: Rectangle {
        z: 2
        color: "transparent"
        border.color: Theme.primary
        border.width: 2
        // A component the list makes: see the tools' Loader below.
        visible: list.activeFocus // qmllint disable unqualified
    }

    Keys.onReturnPressed: openCurrent()
    Keys.onEnterPressed: openCurrent()
    Keys.onPressed: event => {
        if (event.matches(StandardKey.Copy) && table && currentIndex >= 0) {
            table.copyRow(currentIndex)
            event.accepted = true
        }
    }
    Keys.onUpPressed: event => {
        if (currentIndex <= 0 && tools)
            focusSearch()
        else
            decrementCurrentIndex()
    }

    // The tools stay above the rows while they scroll. They sit beside the
    // list, not in it: the list is a focus scope that gives the keyboard to
    // its current row whenever that changes, which would take it from the
    // search box while a search changes the rows.
    Loader {
        id: toolsLoader
        parent: list.parent
        x: list.x
        y: list.y
        z: list.z + 1
        width: list.width
        visible: list.visible
        active: list.table !== null
        // A component a Loader makes sees this file's ids; qmllint knows it
        // only under "pragma ComponentBehavior: Bound", which Qt 6.4's Loader
        // cannot load.
        // qmllint disable unqualified
        sourceComponent: ListTools {
            table: list.table
            exportName: list.exportName
            captions: list.captions
            onLeaveDown: {
                if (list.count > 0) {
                    if (list.currentIndex < 0)
                        list.currentIndex = 0
                    list.forceActiveFocus()
                }
        // qmllint enable unqualified
            }
        }
    }

    // The right button on a row: its menu.
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: list.table !== null
        onTapped: (eventPoint, button) => {
            // The handler may sit on the list or on its content: map either way.
            const at = parent.mapToItem(list.contentItem, eventPoint.position.x, eventPoint.position.y)
            const row = list.indexAt(at.x, at.y)
            if (row < 0)
                return
            list.currentIndex = row
            rowMenu.popup()
        }
    }
    Menu {
        id: rowMenu
        objectName: "rowMenu"
        MenuItem {
            objectName: "openRowItem"
            text: "打开"
            Accessible.onPressAction: triggered()
            onTriggered: list.openCurrent()
        }
        MenuItem {
            objectName: "copyRowItem"
            text: "复制"
            Accessible.onPressAction: triggered()
            onTriggered: list.table.copyRow(list.currentIndex)
        }
    }

    Shortcut {
        // Qt 6.4's qmllint does not know StandardKey.
        sequences: [StandardKey.Find] // qmllint disable unqualified
        enabled: list.visible && list.tools !== null
        onActivated: list.focusSearch()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: list.visible && list.table !== null
        onActivated: list.table.reload()
    }
    Shortcut {
        // Qt 6.4's qmllint does not know StandardKey.
        sequences: [StandardKey.New] // qmllint disable unqualified
        enabled: list.visible && list.canCreate
        onActivated: list.createRequested()
    }

    onPullDistanceChanged: {
        if (dragging && pullDistance >= pullThreshold)
            _armed = true
    }
    onDraggingChanged: {
        if (dragging)
            return
        if (_armed && pullDistance >= pullThreshold)
            refreshRequested()
        _armed = false
    }

    WheelHandler {
        acceptedDevices: PointerDevice.TouchPad
        target: null
        onWheel: event => {
            const dy = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 4
            if (list._trackpadPull === 0 && (dy <= 0 || !list.atYBeginning)) {
                event.accepted = false
                return
            }
            list._trackpadPull = Math.max(0, Math.min(list._trackpadPull + dy, 2 * list.pullThreshold))
            trackpadEnd.restart()
        }
    }
    Timer {
        id: trackpadEnd
        interval: 200
        onTriggered: {
            if (list._trackpadPull >= list.pullThreshold)
                list.refreshRequested()
            list._trackpadPull = 0
        }
    }

    Label {
        objectName: "emptyText"
        parent: list
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        // A search or filter that matches nothing says so, whatever the
        // page's empty text.
        text: list.table && list.table.total > 0 ? list.table.noMatchText : list.emptyText
        visible: list.count === 0 && text.length > 0
        color: Theme.surfaceVariantText
    }

    // The pull indicator: follows the pull, then spins while refreshing.
    Rectangle {
        id: indicator
        objectName: "refreshIndicator"
        parent: list
        z: 2
        width: 40
        height: 40
        radius: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.topMargin + (list.refreshing ? 16 : Math.min(list.pullDistance, list.pullThreshold) - height)
        visible: list.refreshing || list.pullDistance > 0
        color: Theme.surfaceContainerLow
        border.color: Theme.outlineVariant
        border.width: 1

        Behavior on y {
            enabled: !list.dragging
            NumberAnimation { duration: 150 }
        }

        BusyIndicator {
            anchors.centerIn: parent
            implicitWidth: 32
            implicitHeight: 32
            running: list.refreshing
            Material.accent: Theme.primary
            visible: running
        }
        Text {
            anchors.centerIn: parent
            visible: !list.refreshing
            text: "refresh"
            font.family: Theme.iconFont
            font.pixelSize: 24
            rotation: 270 * Math.min(1, list.pullDistance / list.pullThreshold)
            color: list.pullDistance >= list.pullThreshold ? Theme.primary : Theme.surfaceVariantText
        }
    }
}
