pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import AgentConsole

// One month of a DateGrid: the month with its navigation, the weekday
// headers (Monday first) and the days; a click chooses a day through the grid.
Column {
    id: view

    required property DateGrid grid
    readonly property int cellSize: 40

    spacing: 4
    width: cellSize * 7

    Item {
        width: parent.width
        height: 48
        Label {
            objectName: "monthTitle"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: view.grid.title
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.surfaceVariantText
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            IconButton {
                objectName: "previousMonth"
                icon: "chevron_left"
                tooltip: "上个月"
                enabled: view.grid.canGoBack
                onClicked: view.grid.previousMonth()
            }
            IconButton {
                objectName: "nextMonth"
                icon: "chevron_right"
                tooltip: "下个月"
                enabled: view.grid.canGoForward
                onClicked: view.grid.nextMonth()
            }
        }
    }

    Row {
        Repeater {
            model: ["一", "二", "三", "四", "五", "六", "日"]
            Label {
                required property string modelData
                width: view.cellSize
                height: view.cellSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                font.pixelSize: 13
                color: Theme.surfaceText
            }
        }
    }

    Grid {
        columns: 7
        Repeater {
            model: view.grid.cells
            delegate: AbstractButton {
                id: cell
                required property var modelData
                required property int index
                readonly property string date: modelData.date
                readonly property string start: view.grid.selectionStart
                readonly property string end: view.grid.selectionEnd
                readonly property bool endpoint: date.length > 0 && (date === start || date === end)
                readonly property bool inside: start.length > 0 && end.length > 0 && date > start && date < end
                readonly property bool bandLeft: end.length > 0 && end !== start && (inside || date === end)
                readonly property bool bandRight: end.length > 0 && end !== start && (inside || date === start)

                objectName: "day_" + (date.length > 0 ? date : "blank" + index)
                Accessible.name: date
                // The blanks before the first day and after the last say nothing.
                Accessible.ignored: date.length === 0
                Accessible.selected: endpoint
                Accessible.onPressAction: if (enabled) clicked()
                FocusRing {}
                width: view.cellSize
                height: view.cellSize
                // Blanks stay in the grid (invisible items would shift the days).
                enabled: modelData.selectable
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                onClicked: view.grid.choose(date)

                background: Item {
                    visible: cell.modelData.day > 0
                    // The band that joins the days of a range.
                    Rectangle {
                        visible: cell.bandLeft
                        x: 0
                        width: parent.width / 2
                        height: parent.height
                        color: Theme.primaryContainer
                    }
                    Rectangle {
                        visible: cell.bandRight
                        x: parent.width / 2
                        width: parent.width / 2
                        height: parent.height
                        color: Theme.primaryContainer
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: cell.endpoint ? Theme.primary : "transparent"
                        border.width: !cell.endpoint && cell.date === view.grid.today ? 1 : 0
                        border.color: Theme.primary
                        Ripple {
                            anchors.fill: parent
                            clipRadius: width / 2
                            pressed: cell.pressed
                            anchor: cell
                            active: cell.down || cell.visualFocus || cell.hovered
                            color: cell.Material.rippleColor
                        }
                    }
                }
                contentItem: Text {
                    text: cell.modelData.day > 0 ? cell.modelData.day : ""
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                    color: cell.endpoint ? Theme.primaryText
                                         : cell.date === view.grid.today ? Theme.primary : Theme.surfaceText
                    opacity: cell.enabled ? 1 : 0.38
                }
            }
        }
    }
}
