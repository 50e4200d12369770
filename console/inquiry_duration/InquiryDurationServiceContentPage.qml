pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The inquiry-duration services with their type badges; the forms are full
// pages.
Item {
    id: page

    required property InquiryDurationServiceContentViewModel viewModel
    property string _deletingKey

    RefreshableList {
        objectName: "inquiryDurationList"
        anchors.fill: parent
        anchors.topMargin: serviceStatus.stripHeight
        table: page.viewModel.table
        exportName: "问诊时长服务"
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
            required badgeText
            required badgeColor
            required enable
            badgeRadius: 8
            badgeGap: 8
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
        id: serviceStatus
        objectName: "inquiryDurationStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "addInquiryDurationButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        onClicked: page.viewModel.openCreateForm()
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteInquiryDurationDialog"
        title: "正在删除服务"
        confirmText: "确认"
        destructive: true
        onConfirmed: page.viewModel.deleteService(page._deletingKey)
    }
}
