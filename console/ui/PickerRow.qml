pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A 50 px row that opens a picker: its text at the left, a chevron at the
// right and a thin divider under it (and above it when it starts a group).
PressableDelegate {
    id: row

    property bool topDivider: false
    property color textColor: Theme.surfaceText

    implicitHeight: 50
    height: 50
    leftPadding: 16
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    Accessible.role: Accessible.Button

    contentItem: Item {
        Label {
            objectName: "pickerText"
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            color: row.textColor
            font.pixelSize: 16
            elide: Text.ElideRight
        }
        Text {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "chevron_right"
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.surfaceVariantText
        }
    }

    Rectangle {
        visible: row.topDivider
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.divider
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
