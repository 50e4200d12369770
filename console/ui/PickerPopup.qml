pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The frame shared by the date and time pickers: a centred modal card with a
// caption, a headline, the picker itself (the default property) and the
// buttons "取消" and "确定". Closing it any other way than "确定" cancels.
Popup {
    id: popup

    property string caption
    property string headline
    property bool canAccept: true
    default property alias content: body.data

    // Named by its caption for assistive technology ("选择日期"): a popup
    // takes no attached Accessible, its item in the tree does.
    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.name"
        value: popup.caption
    }

    signal acceptClicked
    signal cancelled

    property bool _accepted: false

    function accept() {
        if (!canAccept)
            return
        _accepted = true
        acceptClicked()
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // A plain card: the style's elevation layer does not draw on the software renderer.
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    onAboutToShow: _accepted = false
    // The picker's first control takes the keyboard as it opens; Enter
    // accepts what is chosen (as "确定"), Escape cancels.
    onOpened: {
        const first = body.nextItemInFocusChain(true)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: {
        if (!_accepted)
            cancelled()
    }

    contentItem: Column {
        padding: 0
        Keys.onReturnPressed: popup.accept()
        Keys.onEnterPressed: popup.accept()
        Column {
            x: 24
            topPadding: 16
            bottomPadding: 12
            spacing: 4
            Label {
                text: popup.caption
                font.pixelSize: 12
                color: Theme.surfaceVariantText
            }
            Label {
                objectName: "pickerHeadline"
                text: popup.headline
                font.pixelSize: 24
                color: Theme.surfaceText
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
        Item {
            id: body
            implicitWidth: childrenRect.width + 24
            implicitHeight: childrenRect.height + 8
            width: implicitWidth
            height: implicitHeight
        }
        Item {
            width: parent.width
            height: 52
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                TextButton {
                    objectName: "pickerCancel"
                    text: "取消"
                    flat: true
                    Material.foreground: Theme.primary
                    onClicked: popup.close()
                }
                TextButton {
                    objectName: "pickerAccept"
                    text: "确定"
                    flat: true
                    enabled: popup.canAccept
                    Material.foreground: Theme.primary
                    onClicked: popup.accept()
                }
            }
        }
    }
}
