pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// One department tab: its doctors with pull-to-refresh, or, without
// doctors, the button that deletes the department. The confirmations are
// asked by the details page.
Item {
    id: fragment

    required property DepartmentFragmentViewModel viewModel

    signal deleteDoctorRequested(string rowKey, string question)
    signal deleteDepartmentRequested

    RefreshableList {
        id: list
        objectName: "doctorList"
        anchors.fill: parent
        visible: !fragment.viewModel.canDeleteDepartment
        table: fragment.viewModel.doctorTable
        exportName: fragment.viewModel.name
        canCreate: true
        onCreateRequested: fragment.viewModel.addDoctor()
        onRefreshRequested: fragment.viewModel.reload()
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 88

        delegate: ListRow {
            id: row
            required property string rowKey
            required property string deleteQuestion
            required title
            required subtitle

            trailing: [
                IconButton {
                    objectName: "editDoctorButton"
                    icon: "edit"
                    tooltip: "编辑"
                    subject: row.title
                    onClicked: fragment.viewModel.editDoctor(row.rowKey)
                },
                IconButton {
                    objectName: "deleteDoctorButton"
                    icon: "delete"
                    tooltip: "删除"
                    subject: row.title
                    onClicked: fragment.deleteDoctorRequested(row.rowKey, row.deleteQuestion)
                }
            ]
        }
    }

    TextButton {
        id: deleteDepartmentButton
        objectName: "deleteDepartmentButton"
        anchors.centerIn: parent
        visible: fragment.viewModel.canDeleteDepartment
        highlighted: true
        text: "删除科室"
        leftPadding: 24
        rightPadding: 24
        contentItem: Row {
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "delete"
                font.family: Theme.iconFont
                font.pixelSize: 18
                color: Theme.primaryText
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: deleteDepartmentButton.text
                color: Theme.primaryText
            }
        }
        onClicked: fragment.deleteDepartmentRequested()
    }

    FloatingActionButton {
        objectName: "addDoctorButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        tooltip: "添加医生"
        onClicked: fragment.viewModel.addDoctor()
    }

    // Without doctors the list is not shown, nor its Ctrl+N: the first
    // doctor is added from here.
    Shortcut {
        // Qt 6.4's qmllint does not know StandardKey.
        sequences: [StandardKey.New] // qmllint disable unqualified
        enabled: fragment.visible && fragment.viewModel.canDeleteDepartment
        onActivated: fragment.viewModel.addDoctor()
    }
}
