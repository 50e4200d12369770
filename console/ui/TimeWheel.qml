pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A wheel of two-digit numbers 00 to numbers-1 (the hours or minutes of the
// time picker). Assistive technology meets it as a spin box named by what it
// counts, saying the chosen number, with increase and decrease actions; the
// keyboard turns it with the arrow keys. (The wheel is a control of the
// style, which sets its own role for assistive technology: the spin box is
// the item around it.)
Item {
    id: wheel

    required property string name
    required property int numbers
    property alias currentIndex: tumbler.currentIndex

    function positionViewAtIndex(index, mode) {
        tumbler.positionViewAtIndex(index, mode)
    }
    function _step(by) {
        tumbler.currentIndex = (tumbler.currentIndex + by + numbers) % numbers
    }
    function _twoDigits(n) {
        return (n < 10 ? "0" : "") + n
    }

    width: 96
    height: 200
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: name
    Accessible.description: _twoDigits(tumbler.currentIndex)
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onIncreaseAction: _step(1)
    Accessible.onDecreaseAction: _step(-1)
    Keys.onUpPressed: _step(-1)
    Keys.onDownPressed: _step(1)

    Tumbler {
        id: tumbler
        anchors.fill: parent
        model: wheel.numbers
        visibleItemCount: 5
        focusPolicy: Qt.NoFocus
        // The item around says the number; the wheel and its labels would repeat it.
        Accessible.ignored: true
        delegate: Label {
            required property int index
            text: wheel._twoDigits(index)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 20
            color: tumbler.currentIndex === index ? Theme.primary : Theme.surfaceText
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2)
            Accessible.ignored: true
        }
    }

    FocusRing {
        control: null
        visible: wheel.activeFocus
    }
}
