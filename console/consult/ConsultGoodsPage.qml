pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// "咨询服务管理": the consultation packages. Everything it shows comes from
// its view model.
Page {
    id: page

    required property ConsultGoodsPageViewModel viewModel
    property string _deletingKey

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: "咨询服务管理"
    }

    RefreshableList {
        id: list
        objectName: "consultList"
        anchors.fill: parent
        anchors.topMargin: consultStatus.stripHeight
        table: page.viewModel.table
        exportName: "咨询服务管理"
        canCreate: true
        onCreateRequested: page.viewModel.openCreateForm()
        onRefreshRequested: page.viewModel.reload()
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 88

        delegate: CatalogueRow {
            id: row
            required property string rowKey
            required property string deleteQuestion
            required title
            required subtitle
            required enable
            divider: false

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
        id: consultStatus
        objectName: "consultStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "addConsultButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        tooltip: "添加咨询服务信息"
        onClicked: page.viewModel.openCreateForm()
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteConsultDialog"
        title: "正在删除服务"
        confirmText: "确认"
        destructive: true
        onConfirmed: page.viewModel.deleteGoods(page._deletingKey)
    }

    FormSheet {
        id: sheet
        objectName: "consultFormSheet"
    }

    Connections {
        target: page.viewModel
        function onFormRequested(form) {
            // The edit sheet has rounded top corners, the add sheet not.
            sheet.radius = form.editing ? 24 : 0
            sheet.show(Qt.resolvedUrl("CreateOrEditConsult.qml"), form)
        }
    }
}
