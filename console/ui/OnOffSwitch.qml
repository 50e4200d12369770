pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The on/off switch of a list row. It keeps showing `on` (the stored value)
// until the page's reload moves it: a flip by click, Space or the
// accessibility interface only reports the wanted value (`switched`). It is
// named by its row's title and reports its state as checked.
Switch {
    id: onOff

    property bool on: false
    // The row's title.
    property string subject

    signal switched(bool wanted)

    checked: on
    Accessible.name: subject
    Accessible.ignored: !visible
    // The toolkit's own actions do nothing or only flip the knob.
    Accessible.onToggleAction: onOff._flip()
    Accessible.onPressAction: onOff._flip()

    function _flip() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    onToggled: {
        const wanted = checked
        // The old value stays until the reload shows the change.
        checked = Qt.binding(() => onOff.on)
        onOff.switched(wanted)
    }

    // A plain track and knob: the style's elevated knob does not draw on
    // the software renderer.
    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: onOff.leftPadding
        y: (onOff.height - height) / 2
        radius: 16
        color: onOff.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: onOff.checked ? 0 : 2
        border.color: Theme.outline
        Rectangle {
            readonly property real size: onOff.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            x: onOff.checked ? parent.width - size - 4 : 8
            anchors.verticalCenter: parent.verticalCenter
            color: onOff.checked ? Theme.primaryText : Theme.outline
        }
        FocusRing {
            control: onOff
            inset: -3
            radius: 19
        }
    }
}
