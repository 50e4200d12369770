pragma ComponentBehavior: Bound
import QtQuick
// Overlay, which Qt 6.4's qmllint does not count as a use of the import.
import QtQuick.Controls // qmllint disable unused-imports
import AgentConsole

// Shows the snack bar the C++ service has on show, at the bottom of the
// window, for its time; a text asked for again shows its count ("×3") and
// its time starts again. The service keeps the queue.
Item {
    id: host
    required property SnackBar service

    // The text whose time runs: a change of count alone keeps its time.
    property string _shown: ""
    readonly property Item _overlay: host.Overlay.overlay

    function _follow() {
        const text = host.service.currentText
        if (text.length === 0) {
            timer.stop()
            bar.visible = false
            _shown = ""
        } else if (text !== _shown) {
            _shown = text
            bar.visible = true
            timer.interval = host.service.currentDurationMs
            timer.restart()
        }
    }

    Component.onCompleted: _follow()

    Connections {
        target: host.service
        function onCurrentChanged() {
            host._follow()
        }
        function onCurrentRepeated() {
            timer.interval = host.service.currentDurationMs
            timer.restart()
        }
    }

    Timer {
        id: timer
        onTriggered: host.service.dismiss()
    }

    // A plain item over the overlay rather than a popup: a popup is a
    // dialog to assistive technology, and a snack bar is a status, read out
    // without taking the focus. It lies above dialogs and sheets, and takes
    // no input.
    Rectangle {
        id: bar
        objectName: "snackBar"
        // The host itself in a window without an overlay (a plain view).
        parent: host._overlay !== null ? host._overlay : host
        z: 1000
        visible: false
        x: (parent.width - width) / 2
        y: parent.height - height - 24
        width: Math.min(parent.width - 48, Math.max(320, label.implicitWidth + 28))
        height: label.height + 28
        radius: 4
        color: Theme.inverseSurface

        Accessible.role: Accessible.StatusBar
        Accessible.name: label.text
        Accessible.description: count.visible ? count.text : ""
        Accessible.ignored: !visible

        Text {
            id: label
            objectName: "snackBarText"
            x: 14
            y: 14
            width: parent.width - 28 - (count.visible ? count.width + 8 : 0)
            text: host.service.currentText
            font.pixelSize: 14
            color: Theme.inverseSurfaceText
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            id: count
            objectName: "snackBarCount"
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: 14
            visible: host.service.currentCount > 1
            text: "×" + host.service.currentCount
            font.pixelSize: 14
            font.bold: true
            color: Theme.inverseSurfaceText
            Accessible.ignored: true
        }
    }
}
