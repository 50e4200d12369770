import QtQuick
import QtQuick.Controls
import AgentConsole

// A column's caption over a table's rows. Where the table can sort by the
// column, a press (click, Space, Enter or the accessibility action) sorts by
// it ascending and a press again reverses; an arrow shows which way, and
// assistive technology reads it as the header's description. A plain item,
// not a button: a control would report itself as a button once assistive
// technology asks, whatever role it was given.
Item {
    id: header

    // A ListTable, or null for a caption that sorts nothing.
    property ListTable table: null
    // The role of the column's cells.
    property string role
    property string text
    readonly property bool sortable: table !== null && header.listed(table.sortRoles, role)
    readonly property bool sorted: sortable && table.sortColumn === role
    readonly property string sortState: !sortable ? "" : !sorted ? "未排序" : table.sortDescending ? "降序" : "升序"
    // Focus comes from the keyboard only: a click takes none.
    readonly property bool visualFocus: activeFocus

    function listed(roles, wanted) {
        for (let i = 0; i < roles.length; ++i) {
            if (roles[i] === wanted)
                return true
        }
        return false
    }

    function press() {
        if (sortable)
            table.sortByColumn(role)
    }

    objectName: "columnHeader_" + role
    implicitWidth: caption.implicitWidth + 16 + (arrow.visible ? arrow.width + 2 : 0)
    implicitHeight: 40
    enabled: sortable
    activeFocusOnTab: sortable
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: text
    Accessible.description: sortState
    Accessible.focusable: sortable
    Accessible.onPressAction: press()
    Keys.onSpacePressed: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    Rectangle {
        anchors.fill: parent
        color: hover.hovered ? Theme.surfaceContainerHigh : "transparent"
        Accessible.ignored: true
    }
    Row {
        x: 8
        width: parent.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Label {
            id: caption
            width: Math.min(implicitWidth, parent.width - (arrow.visible ? arrow.width + 2 : 0))
            anchors.verticalCenter: parent.verticalCenter
            text: header.text
            elide: Text.ElideRight
            font.bold: true
            color: Theme.surfaceText
            Accessible.ignored: true
        }
        Text {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            visible: header.sorted || hover.hovered
            text: header.sorted && header.table.sortDescending ? "arrow_downward" : "arrow_upward"
            font.family: Theme.iconFont
            font.pixelSize: 16
            color: header.sorted ? Theme.primary : Theme.surfaceVariantText
            Accessible.ignored: true
        }
    }
    HoverHandler {
        id: hover
        enabled: header.sortable
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: header.press()
    }
    // The keyboard's mark, as FocusRing draws it for controls.
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing
        visible: header.visualFocus
        Accessible.ignored: true
    }
}
