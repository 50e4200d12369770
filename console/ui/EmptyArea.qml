pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A quiet message (and an optional icon) in the middle of an empty page.
Item {
    id: area
    property string text
    property string icon

    Column {
        anchors.centerIn: parent
        spacing: 8
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: area.icon.length > 0
            text: area.icon
            font.family: Theme.iconFont
            font.pixelSize: 48
            color: Theme.outline
        }
        Label {
            width: Math.min(implicitWidth, area.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: area.text
            color: Theme.surfaceVariantText
        }
    }
}
