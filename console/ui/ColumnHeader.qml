import QtQuick
import QtQuick.Controls

// A column's caption over a table's rows. Where the table can sort by the
// column, a press (click, Space, Enter or the accessibility action) sorts by
// it ascending and a press again reverses; an arrow shows which way, and
// assistive technology reads it as the header's description.
AbstractButton {
    id: header

    // A ListTable, or null for a caption that sorts nothing.
    property QtObject table: null
    // The role of the column's cells.
    property string role
    readonly property bool sortable: table !== null && table.sortRoles.indexOf(role) >= 0
    readonly property bool sorted: sortable && table.sortColumn === role
    readonly property string sortState: !sortable ? "" : !sorted ? "未排序" : table.sortDescending ? "降序" : "升序"

    implicitHeight: 40
    leftPadding: 8
    rightPadding: 8
    enabled: sortable
    focusPolicy: sortable ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: sortable
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: text
    Accessible.description: sortState
    Accessible.onPressAction: header.clicked()
    Keys.onReturnPressed: header.clicked()
    Keys.onEnterPressed: header.clicked()
    onClicked: table.sortByColumn(role)

    contentItem: Row {
        spacing: 2
        Label {
            id: caption
            width: Math.min(implicitWidth, header.availableWidth - (arrow.visible ? arrow.width + 2 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: header.text
            elide: Text.ElideRight
            font.bold: true
            color: Theme.surfaceText
        }
        Text {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            visible: header.sorted || (header.sortable && header.hovered)
            text: header.sorted && header.table.sortDescending ? "arrow_downward" : "arrow_upward"
            font.family: Theme.iconFont
            font.pixelSize: 16
            color: header.sorted ? Theme.primary : Theme.surfaceVariantText
        }
    }
    background: Rectangle {
        color: header.hovered ? Theme.surfaceContainerHigh : "transparent"
        FocusRing {
            control: header
        }
    }
}
