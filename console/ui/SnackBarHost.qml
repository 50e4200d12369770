pragma ComponentBehavior: Bound
import QtQuick
// Overlay, which Qt 6.4's qmllint does not count as a use of the import.
import QtQuick.Controls // qmllint disable unused-imports
import AgentConsole

// Shows the snack bars that the C++ service asks for, one at a time, at the
// bottom of the window.
Item {
    id: host
    required property SnackBar service
    property var queue: []

    function next() {
        if (bar.visible || queue.length === 0)
            return
        const item = queue.shift()
        label.text = item.text
        timer.interval = item.duration
        bar.open()
        timer.restart()
    }

    Connections {
        target: host.service
        function onRequested(text, durationMs) {
            host.queue.push({ "text": text, "duration": durationMs })
            host.next()
        }
    }

    Timer {
        id: timer
        onTriggered: bar.close()
    }

    // A plain item over the overlay rather than a popup: a popup is a
    // dialog to assistive technology, and a snack bar is a status, read out
    // without taking the focus. It lies above dialogs and sheets, and takes
    // no input.
    Rectangle {
        id: bar
        objectName: "snackBar"
        parent: host.Overlay.overlay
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
        Accessible.ignored: !visible

        function open() {
            visible = true
        }
        function close() {
            visible = false
            host.next()
        }

        Text {
            id: label
            objectName: "snackBarText"
            x: 14
            y: 14
            width: parent.width - 28
            font.pixelSize: 14
            color: Theme.inverseSurfaceText
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
