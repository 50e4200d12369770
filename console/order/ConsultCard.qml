pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// A tinted card of the consultation order list: a title over a text, and an
// optional item at its right that fills the card's height.
Rectangle {
    id: card

    property string title
    property string text
    property color tint
    property Item trailing: null

    color: card.tint
    radius: 12
    implicitHeight: Math.max(body.implicitHeight, trailing ? trailing.implicitHeight : 0)

    function _place() {
        if (!trailing)
            return
        trailing.parent = card
        trailing.anchors.right = card.right
        trailing.anchors.top = card.top
        trailing.anchors.bottom = card.bottom
    }
    onTrailingChanged: _place()
    Component.onCompleted: _place()

    Column {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: card.trailing ? card.trailing.width + 8 : 0
        padding: 12
        spacing: 4
        Label {
            objectName: "consultCardTitle"
            width: body.width - 24
            text: card.title
            font.pixelSize: 15
            wrapMode: Text.Wrap
            color: Theme.surfaceText
        }
        Label {
            objectName: "consultCardText"
            width: body.width - 24
            text: card.text
            wrapMode: Text.Wrap
            color: Theme.surfaceVariantText
        }
    }
}
