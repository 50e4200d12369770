pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The consultation order tab: one row per consultation-service order, its
// validity badge at the right of the title, then its cards: the illness and
// need, each submitted document, each purchase with its copy button. Rows do
// not react to taps.
Item {
    id: tab

    required property ConsultationServiceViewModel viewModel

    RefreshableList {
        objectName: "consultOrderList"
        anchors.fill: parent
        anchors.topMargin: status.stripHeight
        table: tab.viewModel.table
        exportName: "咨询订单"
        onRefreshRequested: tab.viewModel.reload()
        spacing: 8
        delegate: Column {
            id: row

            required property string orderId
            required property string title
            required property string badgeText
            required property string badgeColor
            required property string diseaseTitle
            required property string diseaseText
            required property var documents
            required property var purchases

            objectName: "consultOrderRow"
            width: ListView.view.width
            padding: 16
            topPadding: 8
            spacing: 8

            Item {
                width: row.width - 32
                height: Math.max(rowTitle.implicitHeight, validity.implicitHeight)
                Label {
                    id: rowTitle
                    objectName: "consultOrderTitle"
                    anchors.left: parent.left
                    anchors.right: validity.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    color: Theme.surfaceText
                }
                Badge {
                    id: validity
                    objectName: "consultValidityBadge"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.badgeText
                    color: row.badgeColor
                    fontSize: 12
                    radius: 12
                    horizontalPadding: 6
                    verticalPadding: 2
                }
            }

            ConsultCard {
                objectName: "consultDiseaseCard"
                width: row.width - 32
                tint: "#E3F2FD"
                title: row.diseaseTitle
                text: row.diseaseText
            }

            // A few cards per row: the row's own small lists, not the data.
            Repeater {
                model: row.documents
                ConsultCard {
                    id: documentCard
                    required property string modelData
                    objectName: "consultDocumentCard"
                    width: row.width - 32
                    tint: "#E8F5E9"
                    title: "提交资料"
                    text: documentCard.modelData
                    trailing: IconButton {
                        icon: "navigate_next"
                        tooltip: "提交资料"
                    }
                }
            }
            Repeater {
                model: row.purchases
                ConsultCard {
                    id: purchase
                    required property var modelData
                    objectName: "consultPurchaseCard"
                    width: row.width - 32
                    tint: "#E0F8EC"
                    title: purchase.modelData.title
                    text: purchase.modelData.text
                    trailing: TextButton {
                        objectName: "copyConsultOrderNumber"
                        text: "复制订单号"
                        Accessible.name: text + " " + purchase.modelData.orderNumber
                        flat: true
                        onClicked: tab.viewModel.copyOrderNumber(purchase.modelData.orderNumber)
                    }
                }
            }
        }
    }
    ListStatus {
        id: status
        anchors.fill: parent
        listPage: tab.viewModel
    }
}
