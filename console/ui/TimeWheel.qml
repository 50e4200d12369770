import QtQuick
import QtQuick.Controls

// A wheel of two-digit numbers 00 to numbers-1 (the hours or minutes of the
// time picker). Assistive technology meets it as a spin box named by what it
// counts, holding the chosen number, with increase and decrease actions; the
// keyboard turns it with the arrow keys.
Tumbler {
    id: wheel

    required property string name
    required property int numbers

    // Read by assistive technology as the spin box's value and range.
    readonly property int value: currentIndex
    readonly property int from: 0
    readonly property int to: numbers - 1

    function _step(by) {
        currentIndex = (currentIndex + by + numbers) % numbers
    }

    model: numbers
    visibleItemCount: 5
    width: 96
    height: 200
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.SpinBox
    Accessible.name: name
    Accessible.description: _twoDigits(currentIndex)
    Accessible.onIncreaseAction: _step(1)
    Accessible.onDecreaseAction: _step(-1)
    Keys.onUpPressed: _step(-1)
    Keys.onDownPressed: _step(1)

    function _twoDigits(n) {
        return (n < 10 ? "0" : "") + n
    }

    FocusRing {}

    delegate: Label {
        required property int index
        text: wheel._twoDigits(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 20
        color: wheel.currentIndex === index ? Theme.primary : Theme.surfaceText
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
        // The wheel says its number; its labels would repeat it.
        Accessible.ignored: true
    }
}
