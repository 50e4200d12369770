pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// A bottom sheet that shows one form at a time: show(source, form) loads
// the form's QML with its view model. The form leaves as soon as the sheet
// starts closing (nothing more is sent), and is discarded once it is closed;
// a form that asks to close (after a successful submit) closes the sheet.
BottomSheet {
    id: sheet

    property FormViewModel form: null

    function show(source, form) {
        sheet.form = form
        loader.setSource(source, { "viewModel": form })
        open()
    }

    // Named by the form's heading.
    title: sheet.form ? sheet.form.heading : ""

    // Unsaved edits are not thrown away without asking.
    unsavedEdits: sheet.form !== null && sheet.form.dirty
    unsavedForm: sheet.form

    onAboutToHide: {
        if (form)
            form.leave()
    }
    onClosed: {
        loader.source = ""
        if (form)
            form.discard()
        form = null
    }

    Loader {
        id: loader
        width: parent.width
        // The first field takes the keyboard as the form opens; Enter in a
        // one-line field submits, as the form's own button does.
        onLoaded: {
            sheet._connectEnter(loader.item)
            // Qt 6.4's qmllint takes callLater for a property.
            Qt.callLater(sheet.focusFirstField) // qmllint disable type
        }
    }

    function submitForm() {
        if (sheet.form && !sheet.form.submitting)
            sheet.form.submit()
    }
    function _isField(item) {
        return item.maximumLineCount !== undefined && item.masked !== undefined
    }
    function _connectEnter(item) {
        if (!item)
            return
        if (_isField(item) && !item.multiline)
            item.accepted.connect(sheet.submitForm)
        for (let i = 0; i < item.children.length; ++i)
            _connectEnter(item.children[i])
    }

    // The first editable field of the form, found in layout order.
    function focusFirstField() {
        const field = sheet._firstField(loader.item)
        if (field)
            field.forceActiveFocus()
    }
    function _firstField(item) {
        if (!item || !item.visible)
            return null
        if (_isField(item) && !item.readOnly)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = _firstField(item.children[i])
            if (found)
                return found
        }
        return null
    }

    Connections {
        target: sheet.form
        function onCloseRequested() {
            sheet.close()
        }
    }
}
