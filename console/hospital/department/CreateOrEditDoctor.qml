import QtQuick
import QtQuick.Controls
import AgentConsole

// The content of the add or edit doctor sheet.
Item {
    id: form

    property CreateOrEditDoctorViewModel viewModel: null

    width: parent ? parent.width : 420
    implicitWidth: 420
    implicitHeight: 600

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: form.viewModel ? form.viewModel.heading : ""
            font.pixelSize: 22
            color: Theme.surfaceText
        }
        OutlinedField {
            id: nameField
            objectName: "doctorNameField"
            width: parent.width
            label: "医生姓名"
            hint: "请输入医生姓名"
            text: form.viewModel ? form.viewModel.name : ""
            validator: value => form.viewModel.nameError(value)
            onEdited: value => form.viewModel.name = value
        }
        OutlinedField {
            id: feeField
            objectName: "doctorFeeField"
            width: parent.width
            label: "医生挂号费"
            hint: "请输入医生挂号费"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: form.viewModel ? form.viewModel.feeText : ""
            validator: value => form.viewModel.feeError(value)
            onEdited: value => form.viewModel.feeText = value
        }
    }

    Button {
        objectName: "doctorSubmitButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: "提交"
        highlighted: true
        enabled: form.viewModel !== null && !form.viewModel.submitting
        onClicked: {
            const results = [nameField.validate(), feeField.validate()]
            if (results.every(ok => ok))
                form.viewModel.submit()
        }
    }
}
