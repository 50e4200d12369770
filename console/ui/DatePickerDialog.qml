pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// Picks one day between firstDate and lastDate (ISO texts, "" for open);
// nothing is preselected.
PickerPopup {
    id: picker

    property alias firstDate: dateGrid.firstDate
    property alias lastDate: dateGrid.lastDate
    readonly property alias grid: dateGrid

    signal accepted(string date)

    caption: "选择日期"
    headline: dateGrid.selectionStart.length > 0
              ? Number(dateGrid.selectionStart.substring(0, 4)) + "年" + Number(dateGrid.selectionStart.substring(5, 7))
                + "月" + Number(dateGrid.selectionStart.substring(8, 10)) + "日"
              : "请选择日期"
    canAccept: dateGrid.complete
    onAboutToShow: dateGrid.reset()
    onAcceptClicked: accepted(dateGrid.selectionStart)

    DateGrid {
        id: dateGrid
        rangeMode: false
    }

    CalendarView {
        x: 12
        grid: dateGrid
    }
}
