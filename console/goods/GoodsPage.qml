pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// One tab of the goods manager: the goods of one kind, or of all kinds with
// their badges. Everything it shows comes from its view model.
Item {
    id: page

    required property GoodsPageViewModel viewModel
    property string _deletingKey

    RefreshableList {
        id: list
        objectName: "goodsList"
        anchors.fill: parent
        anchors.topMargin: goodsStatus.stripHeight
        table: page.viewModel.table
        exportName: "服务管理"
        canCreate: page.viewModel.canAdd
        onCreateRequested: page.viewModel.openCreateForm()
        onRefreshRequested: page.viewModel.reload()
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 80

        delegate: CatalogueRow {
            id: row
            required property string rowKey
            required property string deleteQuestion
            required title
            required subtitle
            required badgeText
            required badgeColor
            required enable

            onEditClicked: page.viewModel.openEditForm(row.rowKey)
            onDeleteClicked: {
                page._deletingKey = row.rowKey
                deleteDialog.text = row.deleteQuestion
                deleteDialog.open()
            }
            onSwitched: on => page.viewModel.setEnabled(row.rowKey, on)
        }
    }

    ListStatus {
        id: goodsStatus
        objectName: "goodsStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "addGoodsButton"
        visible: page.viewModel.canAdd
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        tooltip: page.viewModel.addTooltip
        onClicked: page.viewModel.openCreateForm()
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteGoodsDialog"
        title: "正在删除服务"
        confirmText: "确认"
        destructive: true
        onConfirmed: page.viewModel.deleteGoods(page._deletingKey)
    }

    FormSheet {
        id: sheet
        objectName: "goodsFormSheet"
        radius: 24
    }

    Connections {
        target: page.viewModel
        function onFormRequested(form) {
            sheet.show(Qt.resolvedUrl("CreateOrEditAgentService.qml"), form)
        }
    }
}
