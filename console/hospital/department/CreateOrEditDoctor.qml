pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The content of the add or edit doctor sheet.
Item {
    id: form

    required property CreateOrEditDoctorViewModel viewModel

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
            objectName: "doctorNameField"
            width: parent.width
            label: "医生姓名"
            hint: "请输入医生姓名"
            maximumLength: FieldLimits.doctorName
            formField: form.viewModel.nameField
        }
        OutlinedField {
            objectName: "doctorFeeField"
            width: parent.width
            label: "医生挂号费"
            hint: "请输入医生挂号费"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            maximumLength: FieldLimits.feeInput
            showCounter: false
            formField: form.viewModel.feeField
        }
    }

    TextButton {
        objectName: "doctorSubmitButton"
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
