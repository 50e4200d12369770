pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The round 56 px action button of a page, showing a Material icon glyph;
// the page anchors it to its bottom-right corner (usually with margins of 16).
Item {
    id: root

    property string icon
    property string tooltip
    readonly property alias hovered: button.hovered

    signal clicked

    implicitWidth: 56
    implicitHeight: 56

    AbstractButton {
        id: button
        objectName: "fabButton"
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        onClicked: root.clicked()

        // Drawn by hand: the style's elevation layer does not draw on the
        // software renderer. A soft shadow stands in for it.
        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.leftMargin: 1
                anchors.rightMargin: -1
                anchors.bottomMargin: -3
                radius: width / 2
                color: "#33000000"
            }
            Rectangle {
                id: face
                anchors.fill: parent
                radius: width / 2
                color: Theme.primaryContainer
                Ripple {
                    anchors.fill: parent
                    clipRadius: width / 2
                    pressed: button.pressed
                    anchor: button
                    active: button.down || button.visualFocus || button.hovered
                    color: button.Material.rippleColor
                }
            }
        }
        contentItem: Text {
            text: root.icon
            font.family: Theme.iconFont
            font.pixelSize: 24
            color: Theme.primaryContainerText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.tooltip.length > 0 ? root.tooltip : root.icon
        Accessible.ignored: !visible
        Accessible.onPressAction: {
            if (button.enabled)
                button.clicked()
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusRing {
            inset: -3
            radius: width / 2
        }
        ToolTip.visible: root.tooltip.length > 0 && hovered
        ToolTip.text: root.tooltip
        ToolTip.delay: 500
    }
}
