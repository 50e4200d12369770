pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// The inquiry order tab: the same captions and rows as the agency tab, pull to
// refresh, and the detail dialog a row opens.
Item {
    id: tab

    required property InquiryOrderViewModel viewModel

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
            objectName: "inquiryOrderList"
            anchors.fill: parent
            anchors.topMargin: status.stripHeight
            table: tab.viewModel.table
            exportName: "问诊订单"
            onRefreshRequested: tab.viewModel.reload()
            captions: AgentOrderTitle {
                objectName: "inquiryOrderTitle"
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
