pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A wheel of two-digit numbers 00 to numbers-1 (the hours or minutes of the
// time picker). Assistive technology meets it as a spin box named by what it
// counts, saying the chosen number, with increase and decrease actions and a
// value it can set; the keyboard turns it with the arrow keys, and typed
// digits choose the number ("9", or "0" then "9", for 09). Once no further
// digit can follow, the wheel is `filled`. (The wheel is a control of the
// style, which sets its own role for assistive technology: the spin box is
// the item around it.)
Item {
    id: wheel

    required property string name
    required property int numbers
    property alias currentIndex: tumbler.currentIndex
    // The value assistive technology reads and sets (its value interface
    // reads these names).
    property int value: tumbler.currentIndex
    readonly property int minimumValue: 0
    readonly property int maximumValue: numbers - 1
    readonly property int stepSize: 1
    // Set from outside, the value turns the wheel and follows it again.
    onValueChanged: {
        if (value >= 0 && value < numbers)
            tumbler.currentIndex = value
        value = Qt.binding(() => tumbler.currentIndex)
    }

    // The digits typed so far.
    property string _typed: ""

    signal filled

    function positionViewAtIndex(index, mode) {
        tumbler.positionViewAtIndex(index, mode)
    }
    function _step(by) {
        _typed = ""
        tumbler.currentIndex = (tumbler.currentIndex + by + numbers) % numbers
    }
    // A typed digit: with the one before it while the two make a number of
    // the wheel, else on its own.
    function typeDigit(digit) {
        const joined = Number(_typed + digit)
        _typed = _typed.length === 1 && joined < numbers ? _typed + digit : String(digit)
        tumbler.currentIndex = Number(_typed)
        // Full when two digits are in, or when no second digit could follow.
        if (_typed.length === 2 || Number(_typed) * 10 >= numbers) {
            _typed = ""
            filled()
        }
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
    Keys.onPressed: event => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            typeDigit(event.key - Qt.Key_0)
            event.accepted = true
        }
    }
    onActiveFocusChanged: _typed = ""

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
