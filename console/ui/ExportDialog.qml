import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// Where a list's export goes: one field with the whole path, offered in a
// folder that exists, and "保存". A typed absolute path is taken as it
// stands, a bare name goes into the offered folder. The toolkit's own file
// dialog is not used: without its translations it speaks English, and it
// put a typed absolute path inside its folder.
Dialog {
    id: dialog

    required property ListTable table
    // The suggested file name, without ".csv".
    property string exportName: "列表"

    function save() {
        if (dialog.table.exportToPath(pathField.text))
            dialog.close()
    }

    title: "导出为 CSV"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(560, parent ? parent.width - 48 : 560)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }
    focus: true
    onAboutToShow: pathField.text = table.suggestedExportPath(exportName)
    onOpened: pathField.focusEditor()

    header: Label {
        text: dialog.title
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        font.pixelSize: 22
        color: Theme.surfaceText
    }

    contentItem: OutlinedField {
        id: pathField
        objectName: "exportPathField"
        label: "保存位置"
        hint: "文件名或完整路径"
        showCounter: false
        validateOnEdit: false
        onAccepted: dialog.save()
    }

    footer: Item {
        implicitHeight: 64
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TextButton {
                objectName: "exportCancelButton"
                text: "取消"
                flat: true
                Material.foreground: Theme.primary
                onClicked: dialog.close()
            }
            TextButton {
                objectName: "exportSaveButton"
                text: "保存"
                flat: true
                enabled: pathField.editorText.trim().length > 0
                Material.foreground: Theme.primary
                onClicked: dialog.save()
            }
        }
    }
}
