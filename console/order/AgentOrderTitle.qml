pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The column captions over the agency order list: patient, account and step,
// then, where the list has room (`wideColumns`), order number, order date
// and hospital. A caption of a column the table sorts by sorts the rows.
Rectangle {
    id: title

    // The list's ListTable, or null.
    property ListTable table: null
    // How many of the wide columns show (0 to 3), as in the rows.
    property int wideColumns: 0
    // The tab's AgentOrderColumns.
    required property AgentOrderColumns columns

    implicitHeight: 40
    height: 40
    color: Theme.surfaceContainer

    Row {
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: title.columns.captions.slice(0, 3 + title.wideColumns)
            ColumnHeader {
                required property var modelData
                width: modelData.width + 16
                text: modelData.text
                role: modelData.role
                table: title.table
            }
        }
    }
}
