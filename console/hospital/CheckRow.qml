pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// A picker row of the province and city sheets: the name, and a check mark
// at the end when it is the chosen one.
PressableDelegate {
    id: row

    required property int index
    required property string name
    required property bool chosen

    width: ListView.view ? ListView.view.width : implicitWidth
    height: 48
    leftPadding: 24
    rightPadding: 24
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: chosen

    contentItem: Item {
        Label {
            anchors.left: parent.left
            anchors.right: mark.left
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            font.pixelSize: 16
            color: Theme.surfaceText
            elide: Text.ElideRight
        }
        Text {
            id: mark
            objectName: "checkMark"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.chosen
            text: "check"
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.primary
        }
    }
}
