import QtQuick
import QtQuick.Controls
import AgentConsole

// A bottom sheet that shows one form at a time: show(source, form) loads
// the form's QML with its view model. The form leaves as soon as the sheet
// starts closing (nothing more is sent), and is discarded once it is closed;
// a form that asks to close (after a successful submit) closes the sheet.
BottomSheet {
    id: sheet

    property QtObject form: null

    function show(source, form) {
        sheet.form = form
        loader.setSource(source, { "viewModel": form })
        open()
    }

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
    }
    Connections {
        target: sheet.form
        function onCloseRequested() {
            sheet.close()
        }
    }
}
