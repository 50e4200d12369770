import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import AgentConsole
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// The tools over a list page's rows: the search box, the row count, the sort
// (where the page has columns to sort by) and "导出", and below them the
// page's filters (where it has any) with "清除筛选". Everything it shows and
// changes lives in the page's ListTable, so the page keeps them.
Rectangle {
    id: tools

    // A ListTable.
    required property ListTable table
    // The suggested file name of an export, without ".csv".
    property string exportName: "列表"
    // The column captions of the rows, shown below the tools (and so right
    // above the rows), or null. An item the page made, placed here.
    property Item captions: null
    readonly property alias searchField: search

    // The down arrow in the search box: the rows take the keyboard.
    signal leaveDown

    implicitHeight: 56 + (filterBar.visible ? filterBar.height + 8 : 0) + captionsLoader.height
    color: Theme.surface

    function exportRows() {
        exportDialog.active = true
        const dialog = exportDialog.item as T.Popup
        dialog.open()
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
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

    Flow {
        id: filterBar
        objectName: "filterBar"
        y: 56
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8
        visible: tools.table.filters.length > 0

        Repeater {
            model: tools.table.filters
            Loader {
                required property var modelData
                required property int index
                sourceComponent: modelData.kind === "dates" ? datesFilter : choiceFilter
            }
        }
        TextButton {
            objectName: "clearFiltersButton"
            text: "清除筛选"
            flat: true
            visible: tools.table.activeFilterCount > 0
            Material.foreground: Theme.primary
            onClicked: tools.table.clearFilters()
        }
    }

    Item {
        id: captionsLoader
        y: 56 + (filterBar.visible ? filterBar.height + 8 : 0)
        width: parent.width
        height: tools.captions ? tools.captions.height : 0
    }
    Binding {
        when: tools.captions !== null
        target: tools.captions
        property: "parent"
        value: captionsLoader
    }
    Binding {
        when: tools.captions !== null
        target: tools.captions
        property: "width"
        value: captionsLoader.width
    }

    // The filters' components are made by the Loader of each filter, whose
    // modelData and index they read as their parent's (qmllint takes the
    // parent for a plain item), and whose ids they see (qmllint knows it
    // only of components made by a view).
    // qmllint disable type unqualified

    // One filter over the values the rows hold: "全部" first.
    Component {
        id: choiceFilter
        ComboBox {
            id: box
            readonly property var filter: parent.modelData
            readonly property int filterIndex: parent.index
            objectName: "filter_" + filter.role
            model: filter.options
            currentIndex: filter.choice
            displayText: filter.label + "：" + currentText
            implicitContentWidthPolicy: ComboBox.WidestText
            // Room for the label before the widest option.
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + prefix.advanceWidth + leftPadding + rightPadding)
            Material.foreground: filter.active ? Theme.primary : Theme.surfaceText
            Accessible.name: filter.label
            // The choice changes the filters, which remakes this box: later.
            onActivated: index => Qt.callLater(tools.table.setFilterChoice, filterIndex, index)
            TextMetrics {
                id: prefix
                font: box.font
                text: box.filter.label + "："
            }
            Binding {
                target: box.contentItem
                property: "Accessible.name"
                value: box.displayText
            }
            FocusRing {
                anchors.topMargin: box.topInset
                anchors.bottomMargin: box.bottomInset
            }
        }
    }

    // A range of days: the range picker, and a clear button once one is set.
    Component {
        id: datesFilter
        Row {
            readonly property var filter: parent.modelData
            readonly property int filterIndex: parent.index
            spacing: 0
            TextButton {
                objectName: "filter_" + parent.filter.role
                anchors.verticalCenter: parent.verticalCenter
                text: parent.filter.label + "：" + parent.filter.text
                flat: true
                Material.foreground: parent.filter.active ? Theme.primary : Theme.surfaceText
                onClicked: {
                    rangePicker.filterIndex = parent.filterIndex
                    rangePicker.open()
                }
            }
            IconButton {
                objectName: "clearDates_" + parent.filter.role
                anchors.verticalCenter: parent.verticalCenter
                visible: parent.filter.active
                icon: "close"
                iconSize: 18
                tooltip: "清除" + parent.filter.label
                onClicked: tools.table.setFilterDates(parent.filterIndex, "", "")
            }
        }
    }

    // qmllint enable type unqualified

    DateRangePickerDialog {
        id: rangePicker
        objectName: "filterRangePicker"
        property int filterIndex: -1
        onAccepted: (startDate, endDate) => tools.table.setFilterDates(filterIndex, startDate, endDate)
    }

    // Made the first time it is needed: most pages are never exported.
    Loader {
        id: exportDialog
        active: false
        // A component a Loader makes sees this file's ids; qmllint knows it
        // only under "pragma ComponentBehavior: Bound", which Qt 6.4's Loader
        // cannot load.
        // qmllint disable unqualified
        sourceComponent: ExportDialog {
            objectName: "exportDialog"
            table: tools.table
            exportName: tools.exportName
        }
        // qmllint enable unqualified
    }
}
