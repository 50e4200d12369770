pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// Turns pages sideways, one per gesture: a drag (mouse, finger or touchpad)
// or a touchpad's sideways scroll past a threshold asks for the next or the
// previous page. It fills the paged area; the items below still get their
// clicks and vertical scrolls. A view that drags its pages itself sets
// `drags` to false and keeps the sideways scroll.
Item {
    id: turns

    property bool drags: true

    // +1: the next page; -1: the previous one.
    signal turned(int step)

    // A popup over the pages has the keyboard: its gestures are its own
    // (pointer handlers below a modal popup still hear them).
    readonly property bool _covered: _popupOf(Window.activeFocusItem) !== _popupOf(turns)
    // The popup an item lies in (the overlay's child holding it), or null.
    function _popupOf(item) {
        const overlay = Overlay.overlay
        while (item && item.parent && item.parent !== overlay)
            item = item.parent
        return item && item.parent === overlay ? item : null
    }

    DragHandler {
        id: drag
        enabled: turns.drags && !turns._covered
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return
            const dx = centroid.position.x - centroid.pressPosition.x
            if (dx < -80)
                turns.turned(1)
            else if (dx > 80)
                turns.turned(-1)
        }
    }

    WheelHandler {
        id: sideways
        enabled: !turns._covered
        acceptedDevices: PointerDevice.TouchPad | PointerDevice.Mouse
        orientation: Qt.Horizontal
        target: null
        property real travelled: 0
        onWheel: event => {
            const dx = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 4
            if (dx === 0) {
                event.accepted = false
                return
            }
            travelled += dx
            if (travelled <= -120) {
                turns.turned(1)
                travelled = 0
            } else if (travelled >= 120) {
                turns.turned(-1)
                travelled = 0
            }
            settle.restart()
        }
    }
    Timer {
        id: settle
        interval: 300
        onTriggered: sideways.travelled = 0
    }
}
