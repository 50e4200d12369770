pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// A scrollable row of fixed tabs (a handful of labels, not data): the
// current one is underlined.
ListView {
    id: bar

    property var labels: []

    signal tabClicked(int index)

    height: 48
    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: labels
    Accessible.role: Accessible.PageTabList
    TabUnderline {
        view: bar
    }
    // Tab buttons, so that assistive technology knows them for tabs; the
    // list, not the button, holds which one is current.
    delegate: PageTabButton {
        id: tab
        required property int index
        required property string modelData
        objectName: bar.objectName + "Button" + index
        height: bar.height
        width: implicitWidth
        checkable: false
        text: modelData
        Accessible.selectable: true
        Accessible.selected: ListView.isCurrentItem

        leftPadding: 16
        rightPadding: 16
        contentItem: Label {
            text: tab.modelData
            font.pixelSize: 14
            font.weight: Font.Medium
            color: tab.ListView.isCurrentItem ? Theme.primary : Theme.surfaceVariantText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: bar.tabClicked(tab.index)
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
        z: -1
    }
}
