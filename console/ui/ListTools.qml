import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The tools over a list page's rows: the search box, the row count, the sort
// (where the page has columns to sort by) and "导出". Everything it shows and
// changes lives in the page's ListTable, so the page keeps them.
Rectangle {
    id: tools

    // A ListTable.
    required property QtObject table
    // The suggested file name of an export, without ".csv".
    property string exportName: "列表"
    readonly property alias searchField: search

    // The down arrow in the search box: the rows take the keyboard.
    signal leaveDown

    implicitHeight: 56
    color: Theme.surface

    function exportRows() {
        exportDialog.active = true
        exportDialog.item.open()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        TextField {
            id: search
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.maximumWidth: 360
            Layout.minimumWidth: 120
            placeholderText: "搜索"
            text: tools.table.searchText
            selectByMouse: true
            maximumLength: 100
            leftPadding: 36
            rightPadding: clearButton.visible ? 36 : 8
            Accessible.name: "搜索"
            onTextEdited: tools.table.searchText = text
            Keys.onDownPressed: tools.leaveDown()
            Keys.onEscapePressed: event => {
                event.accepted = text.length > 0
                tools.table.searchText = ""
            }

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: "search"
                font.family: Theme.iconFont
                font.pixelSize: 22
                color: Theme.surfaceVariantText
            }
            IconButton {
                id: clearButton
                objectName: "clearSearchButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 32
                implicitHeight: 32
                iconSize: 18
                visible: search.text.length > 0
                icon: "close"
                tooltip: "清除搜索"
                focusPolicy: Qt.NoFocus
                onClicked: tools.table.searchText = ""
            }
        }

        // Text, not Label: a Label's own role would replace the status role.
        Text {
            objectName: "rowCount"
            font.pixelSize: 14
            text: tools.table.countText
            color: Theme.surfaceVariantText
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.minimumWidth: 60
            // Changes with every search: a status, read out without moving focus.
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
        }

        ComboBox {
            id: sortBox
            objectName: "sortChoice"
            visible: tools.table.sortLabels.length > 1
            model: tools.table.sortLabels
            currentIndex: tools.table.sortChoice
            implicitContentWidthPolicy: ComboBox.WidestText
            Accessible.name: "排序"
            onActivated: index => tools.table.sortChoice = index
            // The style shows the choice in a read-only text field, which
            // assistive technology reads as a field of its own.
            Binding {
                target: sortBox.contentItem
                property: "Accessible.name"
                value: sortBox.displayText
            }
            FocusRing {
                anchors.topMargin: sortBox.topInset
                anchors.bottomMargin: sortBox.bottomInset
            }
            ToolTip.visible: hovered
            ToolTip.text: "排序"
            ToolTip.delay: 500
        }
        IconButton {
            objectName: "sortDirectionButton"
            visible: sortBox.visible && tools.table.sortChoice > 0
            icon: tools.table.sortDescending ? "arrow_downward" : "arrow_upward"
            tooltip: tools.table.sortDescending ? "降序" : "升序"
            onClicked: tools.table.sortDescending = !tools.table.sortDescending
        }
        TextButton {
            objectName: "exportButton"
            text: "导出"
            flat: true
            Material.foreground: Theme.primary
            enabled: tools.table.count > 0
            onClicked: tools.exportRows()
        }
    }

    // Made the first time it is needed: most pages are never exported.
    Loader {
        id: exportDialog
        active: false
        sourceComponent: ExportDialog {
            objectName: "exportDialog"
            table: tools.table
            exportName: tools.exportName
        }
    }
}
