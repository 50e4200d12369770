import QtQuick
import QtQuick.Controls

// Picks a time of day with two wheels, hours 0-23 and minutes 0-59, preset
// to hour and minute each time it opens.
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
        Tumbler {
            id: hours
            objectName: "hourTumbler"
            model: 24
            visibleItemCount: 5
            width: 96
            height: 200
            delegate: timeText
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            font.pixelSize: 24
            color: Theme.surfaceText
        }
        Tumbler {
            id: minutes
            objectName: "minuteTumbler"
            model: 60
            visibleItemCount: 5
            width: 96
            height: 200
            delegate: timeText
        }
    }

    Component {
        id: timeText
        Label {
            required property int index
            text: picker._twoDigits(index)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 20
            color: Tumbler.tumbler && Tumbler.tumbler.currentIndex === index ? Theme.primary : Theme.surfaceText
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler ? Tumbler.tumbler.visibleItemCount / 2 : 1)
        }
    }
}
