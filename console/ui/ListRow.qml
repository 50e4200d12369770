pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A light list row: an optional leading item, a title, a subtitle and
// trailing actions; clickable with a ripple. It grows with the subtitle's
// lines, up to their maxima. A `note` (the field a search found the row by)
// shows on a small line of its own below them.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property int titleMaximumLineCount: 1
    property int subtitleMaximumLineCount: 2
    property string note
    property int titleElide: Text.ElideRight
    property int subtitleElide: Text.ElideRight
    // Slots: put one item (an image, a badge) or a row of buttons in them.
    property alias leading: leadingSlot.data
    property alias trailing: trailingSlot.data

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: trailingSlot.width > 0 ? 8 : 16
    topPadding: 8
    bottomPadding: 8
    text: title
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: {
        if (enabled)
            row.clicked()
    }

    contentItem: Item {
        implicitHeight: Math.max(subtitleLabel.visible ? 56 : 40, texts.implicitHeight,
                                 leadingSlot.height, trailingSlot.height)

        Row {
            id: leadingSlot
            anchors.verticalCenter: parent.verticalCenter
        }

        Column {
            id: texts
            anchors.left: leadingSlot.right
            anchors.leftMargin: leadingSlot.width > 0 ? 16 : 0
            anchors.right: trailingSlot.left
            anchors.rightMargin: trailingSlot.width > 0 ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                objectName: "rowTitle"
                width: parent.width
                text: row.title
                font.pixelSize: 16
                color: Theme.surfaceText
                wrapMode: Text.Wrap
                maximumLineCount: row.titleMaximumLineCount
                elide: row.titleElide
            }
            Label {
                id: subtitleLabel
                objectName: "rowSubtitle"
                width: parent.width
                visible: text.length > 0
                text: row.subtitle
                font.pixelSize: 14
                color: Theme.surfaceVariantText
                wrapMode: Text.Wrap
                maximumLineCount: row.subtitleMaximumLineCount
                elide: row.subtitleElide
            }
            Label {
                objectName: "matchedField"
                width: parent.width
                visible: text.length > 0
                text: row.note
                font.pixelSize: 12
                color: Theme.primary
                elide: Text.ElideRight
            }
        }

        Row {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
