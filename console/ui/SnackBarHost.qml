import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// Shows the snack bars that the C++ service asks for, one at a time, at the
// bottom of the window.
Item {
    id: host
    required property var service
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

    Popup {
        id: bar
        x: (host.width - width) / 2
        y: host.height - height - 24
        width: Math.min(host.width - 48, Math.max(320, label.implicitWidth + 48))
        padding: 14
        closePolicy: Popup.NoAutoClose
        Material.elevation: 6
        background: Rectangle {
            radius: 4
            color: Theme.inverseSurface
        }
        contentItem: Label {
            id: label
            color: Theme.inverseSurfaceText
            wrapMode: Text.Wrap
        }
        onClosed: host.next()
    }
}
