pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// Picks a range of whole days: the first click sets the start, the second
// the end. Days outside [firstDate, lastDate] cannot be chosen. Dates are ISO
// texts ("2024-03-05"); each bound may be the empty text for "open".
PickerPopup {
    id: picker

    property alias firstDate: dateGrid.firstDate
    property alias lastDate: dateGrid.lastDate
    readonly property alias grid: dateGrid

    signal accepted(string startDate, string endDate)

    function _dayText(iso) {
        return iso.length > 0 ? Number(iso.substring(5, 7)) + "月" + Number(iso.substring(8, 10)) + "日" : ""
    }

    caption: "选择日期范围"
    headline: (dateGrid.selectionStart.length > 0 ? _dayText(dateGrid.selectionStart) : "开始日期") + " – "
              + (dateGrid.selectionEnd.length > 0 ? _dayText(dateGrid.selectionEnd) : "结束日期")
    canAccept: dateGrid.complete
    onAboutToShow: dateGrid.reset()
    onAcceptClicked: accepted(dateGrid.selectionStart, dateGrid.selectionEnd)

    DateGrid {
        id: dateGrid
        rangeMode: true
    }

    CalendarView {
        x: 12
        grid: dateGrid
    }
}
