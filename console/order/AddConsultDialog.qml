pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The consultation question ("请输入问诊问题") or result ("请输入问诊结果")
// of an inquiry order, as a sheet: one multi-line field, focused when the
// sheet opens, and a round check button. An accepted text closes the sheet
// and the order's dialog with true; dismissing the sheet sends nothing.
BottomSheet {
    id: sheet

    required property ConsultTextViewModel viewModel

    objectName: viewModel.isResult ? "addConsultResultDialog" : "addConsultDialog"
    radius: 24
    title: viewModel.title
    unsavedEdits: viewModel.content.modified
    onOpened: field.focusEditor()
    onClosed: {
        sheet.viewModel.submitAction.leave()
        sheet.destroy()
    }

    Item {
        width: parent.width
        height: bar.height + field.height + 112

        TopBar {
            id: bar
            objectName: "consultTextBar"
            width: parent.width
            title: sheet.viewModel.title
            background: Item {}
        }
        OutlinedField {
            id: field
            objectName: "consultTextField"
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            multiline: true
            maximumLength: FieldLimits.inquiryText
            maximumLineCount: sheet.viewModel.maximumLines
            label: sheet.viewModel.label
            hint: sheet.viewModel.hint
            formField: sheet.viewModel.content
        }
        FloatingActionButton {
            objectName: "consultTextSubmit"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            icon: "check"
            tooltip: "提交"
            enabled: !sheet.viewModel.submitAction.busy
            onClicked: sheet.viewModel.submit()
        }
    }

    Connections {
        target: sheet.viewModel
        function onAccepted() {
            sheet.close()
        }
    }
}
