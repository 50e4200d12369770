import QtQuick
import AgentConsole

// An outlined text field: a label that rests inside the box and floats onto
// its border, a hint while empty, an error line and an optional counter under
// the box, optional masking with a show/hide button, one line or several.
//
// The owner holds the text: bind `text` and store each `edited(text)`. A
// field whose owner does not store the edit keeps it itself.
//
// Validation: `validator` is a function(text) returning the error text, or ""
// when the text is fine. It runs on every edit once the user has edited the
// field (unless validateOnEdit is false), and whenever validate() is called.
// With a form's `formField` (a FormField) the form validates in C++: the field
// starts at its text, hands it every edit and shows its error.
FocusScope {
    id: field

    // Gives the keyboard to the editor itself: the scroll view around a
    // multi-line editor is a focus scope of its own.
    function focusEditor() {
        if (!field.multiline)
            line.forceActiveFocus()
        else if (field._area)
            field._area.focusEditor()
    }

    property string label
    property string hint
    property string text
    property bool multiline: false
    // Multi-line: the box grows with the text up to this many lines, then scrolls.
    property int maximumLineCount: 10
    // Longer input is refused, typed or pasted anywhere in the text; a counter
    // such as "12/50" shows under the box unless showCounter is false (short
    // texts: fees, numbers, passwords). Characters count as the back end
    // counts them (TextLimit).
    property int maximumLength: -1
    property bool showCounter: true
    // A password field: masked with "•" and a button that shows the text.
    property bool masked: false
    // False: a masked field without the show/hide button.
    property bool maskToggle: true
    property var validator: null
    // A line under the box while there is no error (a form's field gives
    // its own: what an amount will be saved as).
    property string note: formField ? formField.note : ""
    // Focus selects the whole text (a form's amount field does).
    property bool selectsAllOnFocus: formField ? formField.selectsAllOnFocus : false
    property FormField formField: null
    property bool validateOnEdit: true
    property bool readOnly: false
    property int inputMethodHints: Qt.ImhNone

    readonly property string errorText: _error
    readonly property bool interacted: _interacted
    readonly property bool textHidden: masked && _hidden
    readonly property string counterText: showCounter && maximumLength > 0 ? TextLimit.count(editorText) + "/" + maximumLength : ""

    // The user changed the text.
    signal edited(string text)
    // Return in a single-line field.
    signal accepted

    // Unset here: a form's field binds it (below), and a binding with a
    // value source on one property is refused.
    property string _error
    property bool _interacted: false
    property bool _hidden: true
    // The editor's text is being put back within the limit.
    property bool _fitting: false
    // The multi-line editor is made only for a multi-line field: most fields
    // are one line, and the sign-in card is the console's first screen.
    // (Set as it loads: Qt 6.4's QML compiler cannot compile a binding
    // that casts to a type of this module.)
    property FieldTextArea _area: null
    readonly property string editorText: multiline ? (_area ? _area.text : text) : line.text
    readonly property bool _focused: line.activeFocus || (_area !== null && _area.activeFocus)
    readonly property bool _floating: _focused || editorText.length > 0
    // What assistive technology calls the editor: the label without the
    // mark of a required field; the error, or else the hint, describes it.
    readonly property string accessibleName: label.replace(/\s*\*$/, "")
    readonly property string accessibleDescription: _error.length > 0 ? _error : note.length > 0 ? note : hint
    readonly property color _accent: _error.length > 0 ? Theme.error : _focused ? Theme.primary : Theme.surfaceVariantText

    // Runs the validator on the current text; true when it passes.
    function validate() {
        if (formField)
            return formField.validate()
        // Read from the editor itself: during an edit, editorText may not have
        // caught up yet.
        const current = multiline ? (_area ? _area.text : text) : line.text
        _error = validator ? (validator(current) || "") : ""
        return _error.length === 0
    }

    // Takes back what an edit put past the limit, in the editor itself (its
    // binding to `text` stays): only what fits of the inserted text stays,
    // or, when nothing fits, the text as it was before the edit.
    function _limitEdit(editor) {
        if (maximumLength <= 0)
            return
        const fit = TextLimit.fit(text, editor.text, editor.cursorPosition, maximumLength)
        if (!fit.changed)
            return
        _fitting = true
        editor.remove(fit.start, fit.end)
        if (fit.replacement.length > 0)
            editor.insert(fit.start, fit.replacement)
        editor.cursorPosition = fit.cursor
        _fitting = false
    }

    // An edit in the editor: limited, then handed on.
    function _editorChanged(editor) {
        if (_fitting || editor.text === text)
            return
        _limitEdit(editor)
        if (editor.text !== text)
            _userEdit(editor.text)
    }

    function _userEdit(newText) {
        _interacted = true
        if (formField) {
            formField.edit(newText)
            text = newText
            return
        }
        edited(newText)
        // The owner did not take the edit: the field keeps it.
        if (text !== newText)
            text = newText
        if (validateOnEdit)
            validate()
    }

    Binding on _error {
        when: field.formField !== null
        value: field.formField ? field.formField.error : ""
    }
    Component.onCompleted: {
        if (formField)
            text = formField.text
    }

    implicitWidth: 280
    implicitHeight: box.y + box.height + supporting.height
    // The editor inside is the Tab stop, not this scope: a scope without a
    // focused editor would be a stop where typed text goes nowhere.
    activeFocusOnTab: false

    FontMetrics {
        id: metrics
        font.pixelSize: 16
    }

    Item {
        id: box
        y: 8
        // The toolkit reads out nothing of a masked editor, not even its
        // name: the box around it carries the label.
        Accessible.role: Accessible.Grouping
        Accessible.name: field.accessibleName
        Accessible.ignored: !field.masked
        width: parent.width
        height: field.multiline
                ? Math.max(56, Math.min(field._area ? field._area.editorHeight : 0, metrics.lineSpacing * field.maximumLineCount) + 32)
                : 56

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: mouse => {
                field.focusEditor()
                mouse.accepted = false
            }
        }

        // The outline, open where the floating label sits on it: one rounded
        // frame shown through three clipped windows, which leave out the top
        // edge between gapStart and gapEnd.
        Item {
            id: outline
            anchors.fill: parent
            readonly property real gapStart: 12
            readonly property real gapEnd: field._floating && field.label.length > 0
                                            ? labelText.x + labelText.width * labelText.scale + 4 : gapStart
            readonly property color strokeColor: field._error.length > 0 ? Theme.error
                                                                           : field._focused ? Theme.primary : Theme.outline
            readonly property int strokeWidth: field._focused ? 2 : 1

            // A window onto the frame, which has the size of its parent.
            component FrameWindow: Item {
                id: frameWindow
                property color stroke
                property int strokeWidth
                clip: true
                Rectangle {
                    x: -frameWindow.x
                    y: -frameWindow.y
                    width: frameWindow.parent.width
                    height: frameWindow.parent.height
                    radius: 4
                    color: "transparent"
                    border.color: frameWindow.stroke
                    border.width: frameWindow.strokeWidth
                }
            }
            FrameWindow {
                width: outline.gapStart
                height: outline.height
                stroke: outline.strokeColor
                strokeWidth: outline.strokeWidth
            }
            FrameWindow {
                x: outline.gapStart
                y: outline.strokeWidth
                width: outline.gapEnd - outline.gapStart
                height: outline.height - y
                stroke: outline.strokeColor
                strokeWidth: outline.strokeWidth
            }
            FrameWindow {
                x: outline.gapEnd
                width: outline.width - x
                height: outline.height
                stroke: outline.strokeColor
                strokeWidth: outline.strokeWidth
            }
        }

        Text {
            id: labelText
            objectName: "fieldLabel"
            text: field.label
            visible: text.length > 0
            x: 16
            y: field._floating ? -height * scale / 2 : field.multiline ? 16 : (box.height - height) / 2
            scale: field._floating ? 0.75 : 1
            transformOrigin: Item.TopLeft
            font.pixelSize: 16
            color: field._floating ? field._accent : Theme.surfaceVariantText
            Behavior on y {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
            Behavior on scale {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
        }

        // A plain text input, not the style's TextField: that control puts
        // its placeholder over the accessible description given here, and
        // gives a masked editor no name at all.
        TextInput {
            id: line
            objectName: "fieldEditor"
            visible: !field.multiline
            enabled: visible
            focus: !field.multiline
            activeFocusOnTab: true
            x: 16
            width: box.width - x - (toggle.visible ? toggle.width + 4 : 16)
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            font.pixelSize: 16
            color: Theme.surfaceText
            selectionColor: Theme.primary
            selectedTextColor: Theme.primaryText
            selectByMouse: true
            readOnly: field.readOnly
            inputMethodHints: field.inputMethodHints
            text: field.text
            echoMode: field.textHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            onTextChanged: {
                if (!field.multiline)
                    field._editorChanged(line)
            }
            onAccepted: field.accepted()
            // A press that gives the focus puts the cursor where it pressed
            // right after: the tap selects again when it ends.
            property bool _selectOnTap: false
            onActiveFocusChanged: {
                _selectOnTap = activeFocus && field.selectsAllOnFocus
                if (_selectOnTap)
                    selectAll()
            }
            TapHandler {
                enabled: field.selectsAllOnFocus
                onTapped: {
                    if (line._selectOnTap)
                        line.selectAll()
                    line._selectOnTap = false
                }
            }
            Accessible.name: field.accessibleName
            Accessible.description: field.accessibleDescription
            Accessible.ignored: !visible
        }

        // The hint while the editor is empty (drawn here rather than as the
        // editors' placeholders, for the reason above).
        Text {
            objectName: "fieldHint"
            x: 16
            y: field.multiline ? 16 : (box.height - height) / 2
            width: line.width
            visible: field.hint.length > 0 && field.editorText.length === 0
                     && (field._floating || field.label.length === 0)
            text: field.hint
            font.pixelSize: 16
            color: Theme.surfaceVariantText
            elide: Text.ElideRight
        }

        IconButton {
            id: toggle
            objectName: "maskToggle"
            visible: field.masked && field.maskToggle && !field.multiline
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon: field._hidden ? "abc" : "password"
            tooltip: field._hidden ? "显示密码" : "隐藏密码"
            onClicked: field._hidden = !field._hidden
        }

        Loader {
            id: areaLoader
            active: field.multiline
            // Focus given to the field goes on to the multi-line editor.
            focus: field.multiline
            x: 16
            y: 16
            width: box.width - 24
            height: box.height - 32
            sourceComponent: FieldTextArea {}
            // Tied to the field here, not inside the component: qmllint sees
            // a component's ids only under "pragma ComponentBehavior: Bound",
            // and Qt 6.4's Loader cannot load a bound component.
            onLoaded: {
                const editor = areaLoader.item as FieldTextArea
                field._area = editor
                editor.text = Qt.binding(() => field.text)
                editor.readOnly = Qt.binding(() => field.readOnly)
                editor.inputMethodHints = Qt.binding(() => field.inputMethodHints)
                editor.accessibleName = Qt.binding(() => field.accessibleName)
                editor.accessibleDescription = Qt.binding(() => field.accessibleDescription)
                editor.textChanged.connect(() => field._editorChanged(editor.editor))
            }
        }
    }

    Item {
        id: supporting
        anchors.top: box.bottom
        width: parent.width
        height: field._error.length > 0 || field.note.length > 0 || field.counterText.length > 0 ? 22 : 0

        Text {
            objectName: "fieldError"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: counter.left
            anchors.rightMargin: 16
            y: 4
            text: field._error
            visible: text.length > 0
            color: Theme.error
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Text {
            objectName: "fieldNote"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: counter.left
            anchors.rightMargin: 16
            y: 4
            text: field.note
            visible: text.length > 0 && field._error.length === 0
            color: Theme.surfaceVariantText
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Text {
            id: counter
            objectName: "fieldCounter"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 4
            text: field.counterText
            visible: text.length > 0
            color: Theme.surfaceVariantText
            font.pixelSize: 12
        }
    }
}
