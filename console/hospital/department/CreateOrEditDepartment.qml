pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The content of the add-department sheet.
Item {
    id: form

    required property CreateOrEditDepartmentViewModel viewModel

    width: parent ? parent.width : 420
    implicitWidth: 420
    implicitHeight: 600

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: form.viewModel.heading
            font.pixelSize: 22
            color: Theme.surfaceText
        }
        OutlinedField {
            objectName: "departmentNameField"
            width: parent.width
            label: "科室名称"
            hint: "请输入科室名称"
            maximumLength: FieldLimits.departmentName
            formField: form.viewModel.nameField
            onAccepted: form.viewModel.submit()
        }
    }

    TextButton {
        objectName: "departmentSubmitButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: "提交"
        highlighted: true
        enabled: !form.viewModel.submitting
        onClicked: form.viewModel.submit()
    }
}
