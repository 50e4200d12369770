pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// A row of the plan sheet: "方案:" + index + "," + the rule (wrapped), and a
// check mark at the end on the selected plan.
PressableDelegate {
    id: row

    required property int index
    required property string name
    required property bool chosen

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 24
    rightPadding: 24
    topPadding: 12
    bottomPadding: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: chosen

    contentItem: Item {
        implicitHeight: Math.max(24, label.implicitHeight)
        Label {
            id: label
            anchors.left: parent.left
            anchors.right: mark.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            font.pixelSize: 16
            color: Theme.surfaceText
            wrapMode: Text.Wrap
        }
        Text {
            id: mark
            objectName: "checkMark"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            visible: row.chosen
            text: "check"
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.primary
        }
    }
}
