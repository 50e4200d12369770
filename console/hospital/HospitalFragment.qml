import QtQuick
import QtQuick.Controls
import AgentConsole

// The hospital list ("医院信息"). Everything it shows comes from its view model.
Page {
    id: page

    required property HospitalFragmentViewModel viewModel
    property string _deletingId

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: "医院信息"
        IconButton {
            objectName: "refreshButton"
            icon: "refresh"
            onClicked: page.viewModel.reload()
        }
    }

    RefreshableList {
        id: list
        objectName: "hospitalList"
        anchors.fill: parent
        anchors.topMargin: hospitalStatus.stripHeight
        model: page.viewModel.rows
        refreshing: page.viewModel.pullRefreshing
        onRefreshRequested: page.viewModel.pullRefresh()
        // Room for the floating button under the last row.
        footer: Item {
            width: 1
            height: 88
        }

        delegate: ListRow {
            id: row
            required property string hospitalId
            required property url coverUrl
            required title
            required subtitle

            onClicked: page.viewModel.openDetails(row.hospitalId)
            leading: ImageTile {
                width: 60
                height: 60
                source: row.coverUrl
            }
            trailing: [
                IconButton {
                    objectName: "editHospitalButton"
                    icon: "edit"
                    onClicked: page.viewModel.openEditForm(row.hospitalId)
                },
                IconButton {
                    objectName: "deleteHospitalButton"
                    icon: "delete_outline"
                    onClicked: {
                        page._deletingId = row.hospitalId
                        deleteDialog.open()
                    }
                }
            ]
        }
    }

    ListStatus {
        id: hospitalStatus
        objectName: "hospitalStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "addHospitalButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        tooltip: "添加医院"
        onClicked: page.viewModel.openCreateForm()
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteHospitalDialog"
        title: "删除医院信息"
        confirmText: "删除"
        onConfirmed: page.viewModel.deleteHospital(page._deletingId)
    }
}
