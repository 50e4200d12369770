pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// A row of the service catalogue: the name with an optional kind badge, the
// price lines, and at the end the edit and delete buttons (only while the
// item is off sale) and the on/off switch. The switch keeps showing
// `enable` until the page reloads; a flip is only reported.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property string badgeText
    property color badgeColor: Theme.primary
    property real badgeRadius: 6
    property real badgeGap: 4
    property bool enable
    property bool divider: true

    signal editClicked
    signal deleteClicked
    signal switched(bool on)

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: false
    Accessible.name: title
    Accessible.description: subtitle

    contentItem: Item {
        implicitHeight: Math.max(56, texts.implicitHeight, controls.height)

        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: controls.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Row {
                width: parent.width
                spacing: row.badgeGap
                Label {
                    id: titleLabel
                    objectName: "rowTitle"
                    width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + row.badgeGap : 0))
                    text: row.title
                    font.pixelSize: 16
                    color: Theme.surfaceText
                    elide: Text.ElideRight
                }
                Badge {
                    id: badge
                    objectName: "kindBadge"
                    anchors.verticalCenter: titleLabel.verticalCenter
                    visible: row.badgeText.length > 0
                    text: row.badgeText
                    color: row.badgeColor
                    radius: row.badgeRadius
                    fontSize: 10
                }
            }
            Label {
                objectName: "rowSubtitle"
                width: parent.width
                text: row.subtitle
                font.pixelSize: 14
                color: Theme.surfaceVariantText
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: controls
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            IconButton {
                objectName: "editButton"
                visible: !row.enable
                icon: "edit"
                tooltip: "编辑"
                subject: row.title
                onClicked: row.editClicked()
            }
            IconButton {
                objectName: "deleteButton"
                visible: !row.enable
                icon: "delete_outline"
                tooltip: "删除"
                subject: row.title
                onClicked: row.deleteClicked()
            }
            OnOffSwitch {
                objectName: "enableSwitch"
                anchors.verticalCenter: parent.verticalCenter
                on: row.enable
                subject: row.title
                onSwitched: wanted => row.switched(wanted)
            }
        }
    }

    Rectangle {
        visible: row.divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.divider
    }
}
