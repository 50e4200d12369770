pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// A modal sheet that slides up from the bottom of the window, at most 640
// wide and centred. Its content is the default property; the content sets
// its own height and usually `width: parent.width`, and closes the sheet with
// close() when it is done. The user dismisses it with Escape, a click
// outside or by dragging the handle down; while `unsavedEdits` holds, a
// dismissal asks "放弃未保存的修改？" first and "取消" keeps the sheet as it is.
Popup {
    id: sheet

    // Names the sheet for assistive technology.
    property string title
    // A popup takes no attached Accessible; its item, where the tree has
    // it, is named instead.
    Binding {
        target: sheet.contentItem ? sheet.contentItem.parent : null
        property: "Accessible.name"
        value: sheet.title
    }

    default property alias content: body.data
    // Radius of the top corners; 0 gives square corners.
    property real radius: 0
    property bool showDragHandle: true
    readonly property real panelWidth: Math.min(width, 640)

    // What the user typed or chose and has not sent.
    property bool unsavedEdits: false
    // The form whose edits these are, when there is one: while its submit
    // runs, leaving does not call the edits lost.
    property FormViewModel unsavedForm: null

    // Closed by the user rather than by the content.
    signal dismissed

    // 0 hidden, 1 fully shown; the enter and exit transitions run it.
    property real _reveal: 0
    property real _dragOffset: 0

    function dismiss() {
        if (!opened)
            return
        if (unsavedEdits) {
            _dragOffset = 0
            discardDialog.open()
            return
        }
        _leave()
    }
    function _leave() {
        close()
        dismissed()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    // Outside clicks land on the scrim below, which dismisses.
    closePolicy: Popup.NoAutoClose
    background: null

    enter: Transition {
        NumberAnimation {
            property: "_reveal"
            from: 0
            to: 1
            duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "_reveal"
            to: 0
            duration: 200
            easing.type: Easing.InCubic
        }
    }
    onAboutToShow: _dragOffset = 0
    // The keyboard goes into the sheet as it opens: to its first control,
    // unless its content took it already (a form's first field).
    onOpened: {
        const window = panel.Window.window
        for (let item = window ? window.activeFocusItem : null; item; item = item.parent)
            if (item === panel)
                return
        const first = body.nextItemInFocusChain(true)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: sheet.dismiss()

        MouseArea {
            id: scrim
            objectName: "sheetScrim"
            anchors.fill: parent
            onClicked: sheet.dismiss()
            Rectangle {
                anchors.fill: parent
                color: Theme.scrim
                opacity: sheet._reveal
            }
        }

        Item {
            id: panel
            objectName: "sheetPanel"
            width: sheet.panelWidth
            height: Math.min(handleArea.height + body.implicitHeight, sheet.height - 48)
            x: (sheet.width - width) / 2
            y: sheet.height - height * sheet._reveal + sheet._dragOffset
            clip: true

            // Swallows clicks on the panel so that they do not reach the scrim.
            MouseArea {
                anchors.fill: parent
            }

            // Only the top corners are round: the bottom ones fall outside the clip.
            Rectangle {
                width: parent.width
                height: parent.height + sheet.radius
                radius: sheet.radius
                color: Theme.surfaceContainerLow
            }

            Item {
                id: handleArea
                width: parent.width
                height: sheet.showDragHandle ? 28 : 0
                Rectangle {
                    visible: sheet.showDragHandle
                    anchors.centerIn: parent
                    width: 32
                    height: 4
                    radius: 2
                    color: Theme.surfaceVariantText
                    opacity: 0.4
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: sheet.showDragHandle
                    cursorShape: Qt.SizeVerCursor
                    property real startY: 0
                    onPressed: mouse => startY = mapToItem(sheet.contentItem, mouse.x, mouse.y).y
                    onPositionChanged: mouse => {
                        const y = mapToItem(sheet.contentItem, mouse.x, mouse.y).y
                        sheet._dragOffset = Math.max(0, y - startY)
                    }
                    onReleased: {
                        if (sheet._dragOffset > panel.height / 4)
                            sheet.dismiss()
                        else
                            backAnimation.start()
                    }
                }
                NumberAnimation {
                    id: backAnimation
                    target: sheet
                    property: "_dragOffset"
                    to: 0
                    duration: 150
                }
            }

            Flickable {
                anchors.top: handleArea.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentWidth: width
                contentHeight: body.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollIndicator.vertical: ScrollIndicator {}

                Item {
                    id: body
                    objectName: "sheetBody"
                    width: parent.width
                    height: implicitHeight
                    implicitHeight: childrenRect.height
                }
            }
        }
    }

    DiscardChangesDialog {
        id: discardDialog
        form: sheet.unsavedForm
        onConfirmed: sheet._leave()
    }
}
