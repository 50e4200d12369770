pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Picks a time of day with two wheels, hours 0-23 and minutes 0-59, preset
// to hour and minute each time it opens. Typed digits choose on the wheel
// with the keyboard; a typed hour goes on to the minutes, so "0930" and
// Enter take 09:30.
PickerPopup {
    id: picker

    property int hour: 0
    property int minute: 0

    signal accepted(int hour, int minute)

    function _twoDigits(n) {
        return (n < 10 ? "0" : "") + n
    }

    caption: "选择时间"
    headline: _twoDigits(hours.currentIndex) + ":" + _twoDigits(minutes.currentIndex)
    onAboutToShow: {
        // Placed at once: a plain currentIndex change would spin the wheels
        // from their last position while the picker appears.
        hours.positionViewAtIndex(hour, Tumbler.Center)
        minutes.positionViewAtIndex(minute, Tumbler.Center)
        hours.currentIndex = hour
        minutes.currentIndex = minute
    }
    onAcceptClicked: accepted(hours.currentIndex, minutes.currentIndex)

    Row {
        x: 12
        y: 8
        spacing: 8
        TimeWheel {
            id: hours
            objectName: "hourTumbler"
            name: "小时"
            numbers: 24
            onFilled: minutes.forceActiveFocus(Qt.TabFocusReason)
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            font.pixelSize: 24
            color: Theme.surfaceText
            Accessible.ignored: true
        }
        TimeWheel {
            id: minutes
            objectName: "minuteTumbler"
            name: "分钟"
            numbers: 60
        }
    }
}
