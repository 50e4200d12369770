pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A round flat button showing one glyph of the Material icon font, named by
// its ligature ("delete", "edit", ...). The root is a plain item because a
// button's own `icon` property cannot hold a glyph name.
Item {
    id: root

    property string icon
    property string tooltip
    // What the button acts on, said after the tooltip to assistive
    // technology: a row's "编辑" reads "编辑 门诊陪诊代办".
    property string subject
    readonly property string accessibleName: {
        const what = tooltip.length > 0 ? tooltip : icon
        return subject.length > 0 ? what + " " + subject : what
    }
    property color iconColor: Theme.surfaceVariantText
    property int iconSize: 24
    property alias focusPolicy: button.focusPolicy
    readonly property alias hovered: button.hovered
    readonly property alias pressed: button.pressed

    signal clicked

    implicitWidth: 48
    implicitHeight: 48

    RoundButton {
        id: button
        anchors.fill: parent
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        padding: 0
        flat: true
        enabled: root.enabled
        onClicked: root.clicked()
        contentItem: Text {
            text: root.icon
            font.family: Theme.iconFont
            font.pixelSize: root.iconSize
            color: root.enabled ? root.iconColor : Theme.outlineVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // A glyph says nothing to a screen reader: the tooltip names it.
        // The toolkit's own press action does nothing: it is wired here.
        Accessible.role: Accessible.Button
        Accessible.name: root.accessibleName
        Accessible.ignored: !visible
        Accessible.onPressAction: {
            if (button.enabled)
                button.clicked()
        }
        // Enter presses it, as Space does.
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing {
            radius: width / 2
        }
        ToolTip.visible: root.tooltip.length > 0 && hovered
        ToolTip.text: root.tooltip
        ToolTip.delay: 500
    }
}
