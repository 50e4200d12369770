pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A modal question with two buttons: "取消" first, then the action named by
// confirmText. While busy, a progress indicator replaces the buttons and the
// dialog cannot be closed (its request is still running).
Dialog {
    id: dialog

    property string text
    property string confirmText: "确认"
    property bool busy: false
    // False: the dialog stays open after confirming; the page closes it when
    // its request completes (usually showing busy meanwhile).
    property bool closeOnConfirm: true
    // The action destroys something: its button is drawn in the error colour.
    property bool destructive: false

    signal confirmed
    // Closed by "取消", Escape or a click outside, without confirming.
    signal cancelled

    property bool _confirmed: false

    // One confirmation per opening: a second press while the dialog closes
    // or waits for its request does nothing.
    function confirm() {
        if (busy || _confirmed)
            return
        _confirmed = true
        confirmed()
        if (closeOnConfirm)
            close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(400, parent ? parent.width - 48 : 400)
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // A plain card: the style's elevation layer does not draw on the software renderer.
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    onAboutToShow: _confirmed = false
    // The action takes the keyboard: Enter confirms, Escape cancels.
    focus: true
    onOpened: confirmButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (!_confirmed)
            cancelled()
    }

    header: Label {
        objectName: "confirmTitle"
        text: dialog.title
        visible: text.length > 0
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        wrapMode: Text.Wrap
        font.pixelSize: 22
        color: Theme.surfaceText
    }

    contentItem: Label {
        objectName: "confirmText"
        text: dialog.text
        visible: text.length > 0
        wrapMode: Text.Wrap
        color: Theme.surfaceVariantText
        font.pixelSize: 14
    }

    footer: Item {
        implicitHeight: 64
        Row {
            visible: !dialog.busy
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            // Enter presses the button that has the keyboard: the action
            // when the dialog opens, "取消" once Tab moved there.
            TextButton {
                id: cancelButton
                objectName: "cancelButton"
                text: "取消"
                flat: true
                Material.foreground: Theme.primary
                onClicked: dialog.close()
            }
            TextButton {
                id: confirmButton
                objectName: "confirmButton"
                text: dialog.confirmText
                flat: true
                Material.foreground: dialog.destructive ? Theme.error : Theme.primary
                font.bold: dialog.destructive
                onClicked: dialog.confirm()
            }
        }
        BusyIndicator {
            objectName: "confirmBusy"
            Accessible.role: Accessible.Indicator
            Accessible.name: "正在处理"
            Accessible.ignored: !visible
            visible: dialog.busy
            running: visible
            implicitWidth: 40
            implicitHeight: 40
            Material.accent: Theme.primary
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
