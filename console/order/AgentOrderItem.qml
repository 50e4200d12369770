import QtQuick
import QtQuick.Controls
import AgentConsole

// One agency order in one 40-high row: patient, account, step, then at the
// right the state badge and the service badges.
ItemDelegate {
    id: row

    required property string orderId
    required property string patientName
    required property string account
    required property string step
    required property string stateText
    required property string stateColor
    required property var badges

    width: ListView.view ? ListView.view.width : implicitWidth
    height: 40
    padding: 0

    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: [{ "text": row.patientName, "width": 100 }, { "text": row.account, "width": 100 },
                        { "text": row.step, "width": 80 }]
                Label {
                    required property var modelData
                    width: modelData.width + 16
                    leftPadding: 8
                    rightPadding: 8
                    text: modelData.text
                    elide: Text.ElideRight
                    color: Theme.surfaceText
                }
            }
        }
        Row {
            objectName: "orderBadges"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            Badge {
                objectName: "stateBadge"
                visible: row.stateText.length > 0
                text: row.stateText
                color: row.stateText.length > 0 ? row.stateColor : "transparent"
                fontSize: 12
                anchors.verticalCenter: parent.verticalCenter
                // 8 on either side, as between all badges.
                width: visible ? implicitWidth : 0
            }
            Repeater {
                model: row.badges
                Item {
                    required property var modelData
                    width: serviceBadge.implicitWidth + 16
                    height: serviceBadge.implicitHeight
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    Badge {
                        id: serviceBadge
                        objectName: "serviceBadge"
                        x: 8
                        text: modelData.text
                        color: modelData.color
                        fontSize: 12
                    }
                }
            }
        }
    }
}
