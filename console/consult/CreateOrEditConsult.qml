pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The content of the package sheet: a 420 x 600 box, title, five fields and
// "提交", spread evenly.
Item {
    id: form

    required property CreateOrEditConsultViewModel viewModel

    width: parent ? parent.width : 420
    implicitWidth: 420
    implicitHeight: 600

    ColumnLayout {
        width: Math.min(420, parent.width)
        height: 600
        anchors.horizontalCenter: parent.horizontalCenter

        Label {
            objectName: "formTitle"
            Layout.leftMargin: 24
            Layout.topMargin: 24
            text: form.viewModel.heading
            font.pixelSize: 22
            color: Theme.surfaceText
        }
        OutlinedField {
            objectName: "goodsNameField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            label: "服务名称"
            hint: "请输入服务名称"
            maximumLength: FieldLimits.goodsName
            formField: form.viewModel.nameField
        }
        OutlinedField {
            objectName: "goodsFeeField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            label: "服务费用(单位：元)"
            hint: "请输入服务费用(>0)"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            maximumLength: FieldLimits.feeInput
            showCounter: false
            formField: form.viewModel.feeField
        }
        OutlinedField {
            objectName: "discountField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            label: "服务折扣(百分比)"
            hint: "请输入服务折扣[1~100]"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: FieldLimits.percentInput
            showCounter: false
            formField: form.viewModel.discountField
        }
        OutlinedField {
            objectName: "secondaryDiscountField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            label: "再次消费折扣(百分比)"
            hint: "请输入再次消费折扣[1~100]"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: FieldLimits.percentInput
            showCounter: false
            formField: form.viewModel.secondaryDiscountField
        }
        OutlinedField {
            objectName: "durationField"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            label: "咨询服务有效期(天)"
            hint: "请输入咨询服务有效期"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: FieldLimits.durationOfDayInput
            showCounter: false
            formField: form.viewModel.durationField
        }
        TextButton {
            objectName: "consultSubmitButton"
            Layout.fillWidth: true
            Layout.margins: 24
            text: "提交"
            onClicked: form.viewModel.submit()
            // A plain filled shape: the style's elevated button does not
            // draw on the software renderer.
            background: Rectangle {
                implicitHeight: 40
                radius: 20
                color: Theme.primary
            }
            contentItem: Label {
                text: "提交"
                color: Theme.primaryText
                font.pixelSize: 14
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
