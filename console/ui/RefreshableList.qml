import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A lazy list with pull-to-refresh: dragging the list down past the
// threshold (with a mouse, a finger or a touchpad) and letting go asks for a
// refresh. The indicator spins while `refreshing` is true; the page sets it
// and clears it when its reload is done.
ListView {
    id: list

    property bool refreshing: false
    // Shown in the middle when the list has no rows.
    property string emptyText
    // How far the list must be pulled beyond its top.
    property real pullThreshold: 72

    signal refreshRequested

    // How far the list is pulled down beyond its top, 0 when it is not.
    readonly property real pullDistance: Math.max(0, originY - contentY, _trackpadPull)
    property bool _armed: false
    // A touchpad scrolls with wheel events, which never move the list past its
    // top: their pull is counted here, and the gesture ends when they stop.
    property real _trackpadPull: 0

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    boundsMovement: Flickable.FollowBoundsBehavior
    ScrollBar.vertical: ScrollBar {}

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
        text: list.emptyText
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
        y: list.refreshing ? 16 : Math.min(list.pullDistance, list.pullThreshold) - height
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
