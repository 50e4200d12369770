pragma ComponentBehavior: Bound
import QtQuick

// A small rounded label, such as an order state or a kind of service.
Rectangle {
    id: badge

    property string text
    property color textColor: "white"
    property int fontSize: 10
    property int horizontalPadding: 4
    property int verticalPadding: 2

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 2 * verticalPadding
    radius: 8
    color: Theme.primary

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.textColor
        font.pixelSize: badge.fontSize
    }
}
