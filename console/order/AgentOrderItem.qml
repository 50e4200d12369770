pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// One agency order in one 40-high row: patient, account, step (and, where
// the list has room, order number, order date and hospital), then at the
// right the state badge and the service badges. Where the row is too narrow
// for the badges beside the cells, they go on lines of their own below them
// (never over the cells, never cut). A row a search found by a field it does
// not show names that field on a line below the cells.
ItemDelegate {
    id: row

    required property string orderId
    required property string rowKey
    required property string patientName
    required property string account
    required property string step
    required property string stateText
    required property string stateColor
    required property var badges
    required property string orderNumber
    required property string orderDate
    required property string hospital
    required property string matchedField

    // How many wide columns show, as in the captions.
    property int wideColumns: 0
    // The tab's AgentOrderColumns.
    required property AgentOrderColumns columns
    readonly property real cellsWidth: columns.cellsWidth(wideColumns)
    readonly property real rightGap: 16
    // The cells in the captions' order; the last three only where there is room.
    readonly property var cells: [patientName, account, step, orderNumber, orderDate, hospital]
    readonly property bool badgesBeside: badgeFlow.naturalWidth <= width - cellsWidth - rightGap
    readonly property real hintHeight: matchedField.length > 0 ? 20 : 0

    width: ListView.view ? ListView.view.width : implicitWidth
    height: (badgesBeside ? 40 : 40 + badgeFlow.height + 8) + hintHeight
    padding: 0
    // Read out as its cells are seen: patient, account, step, then the badges.
    Accessible.role: Accessible.ListItem
    Accessible.name: row._spoken([row.patientName, row.account, row.step, row.stateText, row.matchedField])
    Accessible.onPressAction: row.clicked()
    // The texts that are not empty, one after another.
    function _spoken(texts) {
        return texts.filter(t => t.length > 0).join(" ")
    }

    contentItem: Item {
        Row {
            anchors.left: parent.left
            y: (40 - height) / 2
            Repeater {
                model: row.cells.slice(0, 3 + row.wideColumns)
                Label {
                    required property var modelData
                    required property int index
                    width: row.columns.captions[index].width + 16
                    leftPadding: 8
                    rightPadding: 8
                    text: modelData
                    elide: Text.ElideRight
                    color: Theme.surfaceText
                }
            }
        }
        Label {
            objectName: "matchedField"
            x: 8
            y: 38
            width: row.width - 16
            visible: row.matchedField.length > 0
            text: row.matchedField
            elide: Text.ElideRight
            font.pixelSize: 12
            color: Theme.primary
        }
        Flow {
            id: badgeFlow
            objectName: "orderBadges"
            // The badges' width on one line (read from the items, so that it
            // follows their texts).
            readonly property real naturalWidth: {
                let total = 0;
                for (let i = 0; i < children.length; ++i)
                    if (children[i].visible) total += children[i].width;
                return total;
            }
            anchors.right: parent.right
            anchors.rightMargin: row.rightGap
            // One pixel of slack: a line exactly as wide as its items must not wrap.
            width: row.badgesBeside ? naturalWidth + 1 : row.width - row.rightGap - 8
            y: row.badgesBeside ? (40 - height) / 2 : 40 + row.hintHeight
            spacing: 0
            // Each badge stands in a cell 4 taller than itself, which keeps
            // wrapped lines apart.
            Item {
                visible: row.stateText.length > 0
                // 8 on either side, as between all badges: the next one's left.
                width: visible ? stateBadge.implicitWidth : 0
                height: stateBadge.implicitHeight + 4
                Badge {
                    id: stateBadge
                    objectName: "stateBadge"
                    y: 2
                    text: row.stateText
                    color: row.stateText.length > 0 ? row.stateColor : "transparent"
                    fontSize: 12
                }
            }
            Repeater {
                model: row.badges
                Item {
                    id: badgeCell
                    required property var modelData
                    width: serviceBadge.implicitWidth + 16
                    height: serviceBadge.implicitHeight + 4
                    Badge {
                        id: serviceBadge
                        objectName: "serviceBadge"
                        x: 8
                        y: 2
                        text: badgeCell.modelData.text
                        color: badgeCell.modelData.color
                        fontSize: 12
                    }
                }
            }
        }
    }
}
