pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// "请输入需寄回的快递单号": the express number of the returned documents.
// "取消" and Escape close it with no result, once the user agreed to drop a
// typed number; an accepted number closes it and the order's dialog with true.
Dialog {
    id: dialog

    required property TrackBackViewModel viewModel

    objectName: "trackBackDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    title: "请输入需寄回的快递单号"
    // Escape is the cancel shortcut below: a typed number is not dropped
    // without asking.
    closePolicy: Popup.NoAutoClose
    // The number's field takes the keyboard as the dialog opens; Enter
    // submits from it.
    focus: true
    onOpened: expressNumberField.focusEditor()
    // A plain card: the style's dialog background does not draw on every renderer.
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    OutlinedField {
        id: expressNumberField
        objectName: "expressNumberField"
        width: parent.width
        label: "请输入需寄回的快递单号"
        hint: "请输入需寄回的快递单号"
        maximumLength: FieldLimits.expressNumber
        showCounter: false
        formField: dialog.viewModel.expressNumber
        onAccepted: dialog.viewModel.submit()
    }

    footer: DialogButtonBox {
        TextButton {
            objectName: "trackBackCancel"
            text: "取消"
            flat: true
            onClicked: dialog.cancel()
        }
        TextButton {
            objectName: "trackBackSubmit"
            text: "提交"
            flat: true
            enabled: !dialog.viewModel.submitAction.busy
            onClicked: dialog.viewModel.submit()
        }
    }

    function cancel() {
        if (dialog.viewModel.expressNumber.modified)
            discardDialog.open()
        else
            dialog.close()
    }

    Shortcut {
        // Qt 6.4's qmllint does not know StandardKey.
        sequence: StandardKey.Cancel // qmllint disable unqualified
        enabled: dialog.opened
        onActivated: dialog.cancel()
    }
    DiscardChangesDialog {
        id: discardDialog
        onConfirmed: dialog.close()
    }

    onClosed: {
        dialog.viewModel.submitAction.leave()
        dialog.destroy()
    }

    Connections {
        target: dialog.viewModel
        function onAccepted() {
            dialog.close()
        }
    }
}
