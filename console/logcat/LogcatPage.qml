pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The request log ("请求信息"): no top bar, the rows of the chosen days, and
// the floating calendar button that picks them.
Page {
    id: page

    required property LogcatPageViewModel viewModel

    // No top bar to name it: its rail entry's label is its title.
    Accessible.name: "请求信息"

    background: Rectangle {
        color: Theme.surface
    }

    RefreshableList {
        id: list
        objectName: "logcatList"
        anchors.fill: parent
        anchors.topMargin: logcatStatus.stripHeight
        table: page.viewModel.table
        exportName: "请求信息"
        // A pull asks again for the same days; before a range there is nothing to ask.
        onRefreshRequested: {
            if (page.viewModel.hasRange)
                page.viewModel.reload()
        }
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 88

        delegate: Item {
            id: entry
            required property string title
            required property string subtitle
            required property string matchedField

            width: ListView.view.width
            height: row.height + 1

            ListRow {
                id: row
                width: parent.width
                title: entry.title
                subtitle: entry.subtitle
                note: entry.matchedField
                titleMaximumLineCount: 4
                subtitleMaximumLineCount: 3
                hoverEnabled: false
            }
            Rectangle {
                anchors.top: row.bottom
                width: parent.width
                height: 1
                color: Theme.outlineVariant
            }
        }
    }

    ListStatus {
        id: logcatStatus
        objectName: "logcatStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "chooseRangeButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "date_range"
        tooltip: "选择日期范围"
        onClicked: {
            rangePicker.firstDate = page.viewModel.firstSelectableDate
            rangePicker.lastDate = page.viewModel.lastSelectableDate()
            rangePicker.open()
        }
    }

    DateRangePickerDialog {
        id: rangePicker
        objectName: "logcatRangePicker"
        onAccepted: (startDate, endDate) => page.viewModel.chooseRange(startDate, endDate)
    }
}
