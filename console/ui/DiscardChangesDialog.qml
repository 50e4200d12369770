pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// Asked before a form with unsaved edits is left: "取消" stays in the form,
// the other button leaves it. While the form's submit is on its way the
// edits may yet be saved, so the dialog says so instead of calling them
// lost; the form's answer still shows after leaving. A form that saved
// closes the dialog with it.
ConfirmDialog {
    id: dialog
    objectName: "discardChangesDialog"

    // The form that is being left.
    property FormViewModel form: null
    readonly property bool submitting: form !== null && form.submitting

    // Set when shown and when the submit ends: a wrapped text bound while
    // the dialog is still unparented makes its height depend on itself.
    function describe() {
        if (submitting) {
            title = "表单正在提交"
            text = "修改正在提交，离开后提交仍会继续，结果将另行提示；若提交失败，修改将丢失。"
            confirmText = "离开"
        } else {
            title = "放弃未保存的修改？"
            text = "表单中的修改尚未提交，离开后将丢失。"
            confirmText = "放弃"
        }
    }
    onAboutToShow: describe()
    onSubmittingChanged: {
        if (visible)
            describe()
    }

    Connections {
        target: dialog.form
        ignoreUnknownSignals: true
        function onCloseRequested() {
            dialog.close()
        }
    }
}
