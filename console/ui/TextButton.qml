pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The console's text button: the style's button, pressable through the
// accessibility interface (the toolkit's own press action does nothing) and
// with a focus ring that can be seen.
Button {
    id: button

    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }

    // Enter presses the button that has the keyboard, as Space does.
    function _pressByKey(event) {
        if (button.enabled)
            button.clicked()
        event.accepted = true
    }
    Keys.onReturnPressed: event => _pressByKey(event)
    Keys.onEnterPressed: event => _pressByKey(event)

    FocusRing {
        anchors.topMargin: button.topInset
        anchors.bottomMargin: button.bottomInset
        anchors.leftMargin: button.leftInset
        anchors.rightMargin: button.rightInset
    }
}
