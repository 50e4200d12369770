pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// The agency order tab: the table's tools with the column captions below
// them, one row per order, pull to refresh, and the detail dialog a row
// opens.
Item {
    id: tab

    required property AgentOrderViewModel viewModel

    // The wide columns that fit beside the badges.
    readonly property int wideColumns: orderColumns.wideColumnsFor(width)

    AgentOrderColumns {
        id: orderColumns
    }

    Item {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        RefreshableList {
            objectName: "agentOrderList"
            anchors.fill: parent
            anchors.topMargin: status.stripHeight
            table: tab.viewModel.table
            exportName: "代办订单"
            onRefreshRequested: tab.viewModel.reload()
            captions: AgentOrderTitle {
                objectName: "agentOrderTitle"
                table: tab.viewModel.table
                columns: orderColumns
                wideColumns: tab.wideColumns
            }
            delegate: AgentOrderItem {
                columns: orderColumns
                wideColumns: tab.wideColumns
                onClicked: tab.viewModel.openDetails(rowKey)
            }
        }
        ListStatus {
            id: status
            anchors.fill: parent
            listPage: tab.viewModel
        }
    }

    Component {
        id: dialogComponent
        AgentOrderInfoDialog {}
    }

    Connections {
        target: tab.viewModel
        function onDetailsRequested(details) {
            const dialog = dialogComponent.createObject(tab, { "viewModel": details }) as T.Popup
            dialog.open()
        }
    }
}
