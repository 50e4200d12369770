import QtQuick
import QtQuick.Controls

// Asked before a form with unsaved edits is left: "取消" stays in the form,
// "放弃" leaves it and its edits.
ConfirmDialog {
    objectName: "discardChangesDialog"
    title: "放弃未保存的修改？"
    confirmText: "放弃"
    // Set when shown: a wrapped text bound while the dialog is still
    // unparented makes its height depend on itself.
    onAboutToShow: text = "表单中的修改尚未提交，离开后将丢失。"
}
