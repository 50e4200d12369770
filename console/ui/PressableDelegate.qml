pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// An item delegate that the keyboard reaches (the style's delegate takes no
// focus): a Tab stop pressed by Space or Enter, pressable through the
// accessibility interface, with a focus ring that can be seen. Picker rows,
// sheet rows, entries and tabs are made of it; the rows of a keyboard-driven
// list are ListRows, which the list moves between.
ItemDelegate {
    id: delegate

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: {
        if (delegate.enabled)
            delegate.clicked()
    }

    function _pressByKey(event) {
        if (delegate.enabled)
            delegate.clicked()
        event.accepted = true
    }
    Keys.onReturnPressed: event => _pressByKey(event)
    Keys.onEnterPressed: event => _pressByKey(event)

    FocusRing {}
}
