import QtQuick
import QtQuick.Controls
import AgentConsole

// The content of the add-department sheet.
Item {
    id: form

    property CreateOrEditDepartmentViewModel viewModel: null

    width: parent ? parent.width : 420
    implicitWidth: 420
    implicitHeight: 600

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: "添加科室信息"
            font.pixelSize: 22
            color: Theme.surfaceText
        }
        OutlinedField {
            id: nameField
            objectName: "departmentNameField"
            width: parent.width
            label: "科室名称"
            hint: "请输入科室名称"
            text: form.viewModel ? form.viewModel.name : ""
            validator: value => form.viewModel.nameError(value)
            onEdited: value => form.viewModel.name = value
            onAccepted: submitButton.clicked()
        }
    }

    Button {
        id: submitButton
        objectName: "departmentSubmitButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: "提交"
        highlighted: true
        enabled: form.viewModel !== null && !form.viewModel.submitting
        onClicked: {
            if (nameField.validate())
                form.viewModel.submit()
        }
    }
}
