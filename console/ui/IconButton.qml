import QtQuick
import QtQuick.Controls

// A round flat button showing one glyph of the Material icon font, named by
// its ligature ("delete", "edit", ...). The root is a plain item because a
// button's own `icon` property cannot hold a glyph name.
Item {
    id: root

    property string icon
    property string tooltip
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
        Accessible.role: Accessible.Button
        Accessible.name: root.tooltip.length > 0 ? root.tooltip : root.icon
        ToolTip.visible: root.tooltip.length > 0 && hovered
        ToolTip.text: root.tooltip
        ToolTip.delay: 500
    }
}
