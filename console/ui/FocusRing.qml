pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

// The keyboard's mark on a control: a ring in Theme.focusRing around its
// parent, shown while the control has the focus from the keyboard (Tab,
// arrows), not after a click. The style's own mark, a faint tint, is about
// 1.1:1 against the page and cannot be seen.
Rectangle {
    objectName: "focusRing"
    // The control whose visualFocus shows the ring; its parent by default.
    property T.Control control: parent as T.Control
    property real inset: 0

    anchors.fill: parent
    anchors.margins: inset
    z: 100
    radius: 4
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing
    visible: control !== null && control.visualFocus
    Accessible.ignored: true
}
