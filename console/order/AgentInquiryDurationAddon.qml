pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// "设置问诊时间": the inquiry period of an order, a start and an end, each a
// day and then a time. The view model decides what each pick means; this
// sheet opens the pickers it asks for and shows its alerts.
BottomSheet {
    id: sheet

    required property InquiryDurationAddonViewModel viewModel
    // Which picker runs: "startDay", "startTime", "endDay", "endTime".
    property string _picking

    objectName: "inquiryDurationSheet"
    title: "设置问诊时间"
    radius: 16
    unsavedEdits: viewModel.dirty
    onClosed: {
        sheet.viewModel.submitAction.leave()
        sheet.destroy()
    }

    Column {
        width: parent.width
        bottomPadding: 24

        Item { width: 1; height: 32 }
        Label {
            x: 16
            text: "设置问诊时间"
            font.pixelSize: 18
            color: Theme.surfaceText
        }
        Item { width: 1; height: 16 }
        PressableDelegate {
            objectName: "durationStartEntry"
            Accessible.name: "问诊开始时间"
            Accessible.description: sheet.viewModel.startEntryText
            width: parent.width
            onClicked: {
                sheet._picking = "startDay"
                dayPicker.firstDate = sheet.viewModel.startFirstDay
                dayPicker.lastDate = sheet.viewModel.startLastDay
                dayPicker.open()
            }
            contentItem: Column {
                Label {
                    text: "问诊开始时间"
                    font.pixelSize: 16
                    color: Theme.surfaceText
                }
                Label {
                    objectName: "durationStartText"
                    text: sheet.viewModel.startEntryText
                    color: Theme.surfaceVariantText
                }
            }
        }
        PressableDelegate {
            objectName: "durationEndEntry"
            Accessible.name: "问诊结束时间"
            Accessible.description: sheet.viewModel.endEntryText
            width: parent.width
            onClicked: {
                if (!sheet.viewModel.beginEnd())
                    return
                sheet._picking = "endDay"
                dayPicker.firstDate = sheet.viewModel.endFirstDay
                dayPicker.lastDate = sheet.viewModel.endLastDay
                dayPicker.open()
            }
            contentItem: Column {
                Label {
                    text: "问诊结束时间"
                    font.pixelSize: 16
                    color: Theme.surfaceText
                }
                Label {
                    objectName: "durationEndText"
                    text: sheet.viewModel.endEntryText
                    color: Theme.surfaceVariantText
                }
            }
        }
        Item { width: 1; height: 32 }
        TextButton {
            objectName: "durationSubmit"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "提交"
            enabled: !sheet.viewModel.submitAction.busy
            onClicked: sheet.viewModel.submit()
            // Drawn here: the style's filled button does not draw on every renderer.
            contentItem: Label {
                text: "提交"
                color: Theme.primaryText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitWidth: 120
                implicitHeight: 40
                radius: 20
                color: Theme.primary
            }
        }
    }

    DatePickerDialog {
        id: dayPicker
        objectName: "durationDayPicker"
        onAccepted: date => {
            const starting = sheet._picking === "startDay"
            const next = starting ? sheet.viewModel.pickStartDay(date) : sheet.viewModel.pickEndDay(date)
            if (!next)
                return
            sheet._picking = starting ? "startTime" : "endTime"
            timePicker.hour = starting ? 0 : sheet.viewModel.endPresetHour
            timePicker.minute = starting ? 0 : sheet.viewModel.endPresetMinute
            timePicker.open()
        }
        onCancelled: {
            if (sheet._picking === "startDay")
                sheet.viewModel.pickStartDay("")
            else if (sheet._picking === "endDay")
                sheet.viewModel.pickEndDay("")
        }
    }

    TimePickerDialog {
        id: timePicker
        objectName: "durationTimePicker"
        onAccepted: (hour, minute) => {
            if (sheet._picking === "startTime")
                sheet.viewModel.pickStartTime(hour, minute)
            else
                sheet.viewModel.pickEndTime(hour, minute)
        }
        onCancelled: {
            if (sheet._picking === "startTime")
                sheet.viewModel.cancelStartTime()
            else
                sheet.viewModel.cancelEndTime()
        }
    }

    Dialog {
        id: alert
        objectName: "durationAlert"
        parent: Overlay.overlay
        width: 320
        // A plain card: the style's dialog background does not draw on every renderer.
        background: Rectangle {
            radius: 28
            color: Theme.surfaceContainerHigh
        }
        anchors.centerIn: parent
        modal: true
        title: "提示"
        // "确定" takes the keyboard: Enter or Escape closes the notice.
        focus: true
        onOpened: alertOk.forceActiveFocus(Qt.TabFocusReason)
        property alias text: alertText.text
        Label {
            id: alertText
            objectName: "durationAlertText"
        }
        footer: DialogButtonBox {
            TextButton {
                id: alertOk
                objectName: "durationAlertOk"
                text: "确定"
                flat: true
                onClicked: alert.close()
            }
        }
    }

    Connections {
        target: sheet.viewModel
        function onAlertRequested(text) {
            alert.text = text
            alert.open()
        }
        function onAccepted() {
            sheet.close()
        }
    }
}
