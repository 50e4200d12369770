import QtQuick
import QtQuick.Controls

// A round button showing one glyph of the Material icon font.
RoundButton {
    id: button
    property string icon
    property string tooltip
    property color iconColor: Theme.surfaceVariantText
    property int iconSize: 24
    flat: true
    implicitWidth: 48
    implicitHeight: 48
    contentItem: Text {
        text: button.icon
        font.family: Theme.iconFont
        font.pixelSize: button.iconSize
        color: button.enabled ? button.iconColor : Theme.outlineVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    ToolTip.visible: tooltip.length > 0 && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500
}
