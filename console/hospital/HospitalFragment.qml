pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The hospital list ("医院信息"). Everything it shows comes from its view model.
Page {
    id: page

    required property HospitalFragmentViewModel viewModel
    property string _deletingKey

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: "医院信息"
        IconButton {
            objectName: "refreshButton"
            icon: "refresh"
            tooltip: "刷新"
            onClicked: page.viewModel.reload()
        }
    }

    RefreshableList {
        id: list
        objectName: "hospitalList"
        anchors.fill: parent
        anchors.topMargin: hospitalStatus.stripHeight
        table: page.viewModel.table
        exportName: "医院信息"
        canCreate: true
        onCreateRequested: page.viewModel.openCreateForm()
        onRefreshRequested: page.viewModel.reload()
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 88

        delegate: ListRow {
            id: row
            required property string rowKey
            required property url coverUrl
            required property int index
            required property string matchedField
            required title
            required subtitle
            note: matchedField

            onClicked: {
                list.currentIndex = row.index
                page.viewModel.openDetails(row.rowKey)
            }
            leading: ImageTile {
                objectName: "hospitalCover"
                width: 60
                height: 60
                source: row.coverUrl
                viewable: true
            }
            trailing: [
                IconButton {
                    objectName: "editHospitalButton"
                    icon: "edit"
                    tooltip: "编辑"
                    subject: row.title
                    onClicked: page.viewModel.openEditForm(row.rowKey)
                },
                IconButton {
                    objectName: "deleteHospitalButton"
                    icon: "delete_outline"
                    tooltip: "删除"
                    subject: row.title
                    onClicked: {
                        page._deletingKey = row.rowKey
                        deleteDialog.text = page.viewModel.deleteQuestion(row.rowKey)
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
        destructive: true
        onConfirmed: page.viewModel.deleteHospital(page._deletingKey)
    }
}
