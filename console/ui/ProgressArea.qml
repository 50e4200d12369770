pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A circular progress indicator in the middle of the space it is given.
Item {
    id: area
    property bool running: visible

    BusyIndicator {
        objectName: "progressIndicator"
        anchors.centerIn: parent
        running: area.running
        Material.accent: Theme.primary
        Accessible.role: Accessible.Indicator
        Accessible.name: "正在加载"
        Accessible.ignored: !visible
    }
}
