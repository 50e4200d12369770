import QtQuick
import QtQuick.Controls
import AgentConsole

// The editor of a multi-line OutlinedField: a text area in a scroll view,
// made only for a field that has several lines.
ScrollView {
    id: areaView
    property bool readOnly
    property int inputMethodHints
    property string accessibleName
    property string accessibleDescription
    // Handed on to the editor: the loader is a focus scope of its own.
    property alias text: area.text
    readonly property alias editor: area
    readonly property real editorHeight: area.contentHeight
    function focusEditor() { area.forceActiveFocus() }

    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    TextArea {
        id: area
        objectName: "fieldAreaEditor"
        focus: true
        padding: 0
        topPadding: 0
        bottomPadding: 0
        rightPadding: 8
        background: null
        font.pixelSize: 16
        color: Theme.surfaceText
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        readOnly: areaView.readOnly
        inputMethodHints: areaView.inputMethodHints
        Accessible.name: areaView.accessibleName
        Accessible.description: areaView.accessibleDescription
        // The control sets its description as it completes: the
        // field's is put back.
        Component.onCompleted: Accessible.description = Qt.binding(() => areaView.accessibleDescription)
        // Tab leaves the text as in any other field; Ctrl+Tab
        // types a tab character.
        Keys.onTabPressed: event => {
            if (event.modifiers & Qt.ControlModifier) {
                if (!area.readOnly) {
                    area.remove(area.selectionStart, area.selectionEnd)
                    area.insert(area.cursorPosition, "\t")
                }
            } else {
                area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            }
            event.accepted = true
        }
        Keys.onBacktabPressed: event => {
            area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            event.accepted = true
        }
    }
}
