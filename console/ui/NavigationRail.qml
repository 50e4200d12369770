pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The navigation rail of the main screen: a menu button that shows or hides
// the labels, then one entry per destination with an indicator on the
// selected one. The page decides what choosing an entry does.
Rectangle {
    id: rail

    // Each destination is {label, icon}; icon is a Material icon name.
    property var destinations: []
    property int selectedIndex: 0
    // Labels beside the icons; collapsed, only icons show.
    property bool extended: true
    readonly property int collapsedWidth: 80
    // Wide enough for the longest label, never cut.
    readonly property int extendedWidth: Math.ceil(labelStart + measure.implicitWidth + 28)
    readonly property int labelStart: 68

    signal destinationChosen(int index)

    // The animated width; layouts and anchors beside the rail follow it.
    property real shownWidth: extended ? extendedWidth : collapsedWidth
    Behavior on shownWidth {
        NumberAnimation {
            duration: Theme.animationMs
            easing.type: Easing.OutCubic
        }
    }

    implicitWidth: shownWidth
    width: implicitWidth
    color: Theme.surface
    clip: true

    // Measures every label in the rail's font (it never shows).
    Column {
        id: measure
        opacity: 0
        enabled: false
        Repeater {
            model: rail.destinations
            Text {
                required property var modelData
                text: modelData.label
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
    }

    IconButton {
        id: menuButton
        objectName: "railMenuButton"
        x: (rail.collapsedWidth - width) / 2
        y: 8
        icon: rail.extended ? "menu_open" : "menu"
        tooltip: rail.extended ? "收起导航栏" : "展开导航栏"
        iconColor: Theme.surfaceVariantText
        onClicked: rail.extended = !rail.extended
    }

    ListView {
        id: list
        objectName: "railList"
        anchors.top: menuButton.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rail.destinations
        Accessible.role: Accessible.PageTabList
        Accessible.name: "导航栏"
        // A short window scrolls the entries; the bar shows that there is more.
        ScrollBar.vertical: ScrollBar {
            objectName: "railScrollBar"
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: AbstractButton {
            id: entry
            required property var modelData
            required property int index
            readonly property bool selected: index === rail.selectedIndex

            objectName: "railEntry" + index
            width: ListView.view.width
            height: 56
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            text: modelData.label
            // A button whose selected state says which page shows.
            Accessible.name: modelData.label
            Accessible.selected: selected
            Accessible.selectable: true
            Accessible.onPressAction: entry.clicked()
            Keys.onReturnPressed: entry.clicked()
            Keys.onEnterPressed: entry.clicked()
            onClicked: rail.destinationChosen(index)

            FocusRing {
                x: 12
                width: entry.width - 24
                height: rail.extended ? 52 : 36
                anchors.fill: undefined
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
            }

            ToolTip.visible: !rail.extended && hovered
            ToolTip.text: modelData.label
            ToolTip.delay: 500

            background: Item {
                Rectangle {
                    id: indicator
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    // Follows the rail's animated width: a pill of 56 when collapsed.
                    width: entry.width - 24
                    height: rail.extended ? 52 : 36
                    radius: height / 2
                    color: entry.selected ? Theme.secondaryContainer : "transparent"
                    Behavior on height {
                        NumberAnimation {
                            duration: Theme.animationMs
                            easing.type: Easing.OutCubic
                        }
                    }

                    Ripple {
                        anchors.fill: parent
                        clipRadius: parent.radius
                        pressed: entry.pressed
                        anchor: entry
                        active: entry.down || entry.visualFocus || entry.hovered
                        color: entry.Material.rippleColor
                    }
                }
            }

            contentItem: Item {
                Text {
                    x: (rail.collapsedWidth - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.icon
                    font.family: Theme.iconFont
                    font.pixelSize: 24
                    color: entry.selected ? Theme.secondaryContainerText : Theme.surfaceVariantText
                }
                Text {
                    x: rail.labelStart
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.label
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: entry.selected ? Theme.secondaryContainerText : Theme.surfaceVariantText
                    opacity: rail.extended ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity {
                        NumberAnimation {
                            duration: Theme.animationMs
                        }
                    }
                }
            }
        }
    }
}
