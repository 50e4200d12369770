pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// One hospital: its name, campus and address, a tab per department with the
// department's doctors, and the sheets that add departments and doctors.
Page {
    id: page

    required property HospitalDetailsViewModel viewModel
    readonly property int departmentCount: viewModel.rows.count

    Accessible.name: viewModel.title

    // Escape, Alt+Left and the back button go back to the list.
    function leave() {
        AppNavigator.pop()
    }

    background: Rectangle {
        color: Theme.surface
    }

    header: Rectangle {
        implicitHeight: titleBar.height + (tabs.visible ? tabs.height : 0)
        color: Theme.surface

        Item {
            id: titleBar
            width: parent.width
            height: 72

            IconButton {
                id: backButton
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                tooltip: "返回"
                onClicked: page.leave()
            }
            Column {
                anchors.left: backButton.right
                anchors.leftMargin: 8
                anchors.right: actions.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Label {
                    objectName: "hospitalTitle"
                    width: parent.width
                    text: page.viewModel.title
                    font.pixelSize: 22
                    color: Theme.surfaceText
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "hospitalAddress"
                    width: parent.width
                    text: page.viewModel.address
                    font.pixelSize: 14
                    color: Theme.surfaceVariantText
                    elide: Text.ElideRight
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                IconButton {
                    objectName: "editHospitalButton"
                    icon: "edit"
                    tooltip: "编辑医院信息"
                    onClicked: page.viewModel.editHospital()
                }
                IconButton {
                    objectName: "addDepartmentButton"
                    icon: "add"
                    tooltip: "添加科室"
                    onClicked: page.viewModel.addDepartment()
                }
            }
        }

        // The department tabs; a lazy, horizontally scrollable row.
        ListView {
            id: tabs
            objectName: "departmentTabs"
            anchors.top: titleBar.bottom
            width: parent.width
            height: 48
            visible: page.departmentCount > 0
            orientation: ListView.Horizontal
            Accessible.role: Accessible.PageTabList
            Accessible.name: "科室"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.viewModel.rows
            currentIndex: page.viewModel.currentIndex
            TabUnderline {
                view: tabs
            }
            // Tab buttons, so that assistive technology knows them for tabs;
            // the list, not the button, holds which one is current.
            delegate: PageTabButton {
                id: tab
                required property int index
                required property string name
                height: tabs.height
                width: implicitWidth
                checkable: false
                text: tab.name
                Accessible.selectable: true
                Accessible.selected: ListView.isCurrentItem
                leftPadding: 16
                rightPadding: 16
                contentItem: Label {
                    text: tab.name
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: ListView.isCurrentItem ? Theme.primary : Theme.surfaceVariantText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.viewModel.currentIndex = tab.index
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
                z: -1
            }
        }
    }

    // The department pages, one per tab, each made when first shown.
    LazyTabPages {
        id: pages
        objectName: "departmentPages"
        anchors.fill: parent
        anchors.topMargin: detailsStatus.stripHeight
        model: page.viewModel.rows
        viewModelRole: "page"
        currentIndex: page.viewModel.currentIndex
        tabPage: DepartmentFragment {
            onDeleteDoctorRequested: (rowKey, question) => {
                doctorDialog.rowKey = rowKey
                doctorDialog.text = question
                doctorDialog.department = viewModel
                doctorDialog.open()
            }
            onDeleteDepartmentRequested: {
                departmentDialog.department = viewModel
                departmentDialog.text = viewModel.deleteQuestion
                departmentDialog.open()
            }
        }
    }

    ListStatus {
        id: detailsStatus
        anchors.fill: parent
        listPage: page.viewModel
    }

    ConfirmDialog {
        id: doctorDialog
        objectName: "deleteDoctorDialog"
        property string rowKey
        property DepartmentFragmentViewModel department: null
        title: "删除医生信息"
        confirmText: "删除"
        destructive: true
        onConfirmed: {
            if (department)
                department.deleteDoctor(rowKey)
        }
    }

    ConfirmDialog {
        id: departmentDialog
        objectName: "deleteDepartmentDialog"
        property DepartmentFragmentViewModel department: null
        title: "删除科室"
        confirmText: "删除"
        destructive: true
        onConfirmed: {
            if (department)
                department.deleteDepartment()
        }
    }

    // The department and doctor forms; each opening gets a new form.
    FormSheet {
        id: sheet
        objectName: "formSheet"
    }

    Connections {
        target: page.viewModel
        function onDepartmentFormRequested(form) {
            sheet.show(Qt.resolvedUrl("department/CreateOrEditDepartment.qml"), form)
        }
        function onDoctorFormRequested(form) {
            sheet.show(Qt.resolvedUrl("department/CreateOrEditDoctor.qml"), form)
        }
    }
}
