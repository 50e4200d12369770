pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// Picks a range of whole days: the first click sets the start, the second
// the end. A start alone is one day: clicking it again, or "确定", takes that
// day. The quick ranges (今天, 昨天, 最近7天, 本月) take their days at once,
// cut to the bounds. Days outside [firstDate, lastDate] cannot be chosen.
// Dates are ISO texts ("2024-03-05"); each bound may be the empty text for
// "open".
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
    onAcceptClicked: accepted(dateGrid.selectionStart, dateGrid.rangeEnd)

    DateGrid {
        id: dateGrid
        rangeMode: true
        onSingleDayConfirmed: picker.accept()
    }

    Column {
        x: 12
        spacing: 4

        Flow {
            width: calendar.width
            Repeater {
                model: dateGrid.shortcuts
                TextButton {
                    required property var modelData
                    required property int index
                    objectName: "rangeShortcut_" + index
                    text: modelData.name
                    flat: true
                    enabled: modelData.enabled
                    onClicked: {
                        if (dateGrid.chooseShortcut(index))
                            picker.accept()
                    }
                }
            }
        }

        CalendarView {
            id: calendar
            grid: dateGrid
        }

        Text {
            objectName: "singleDayHint"
            width: calendar.width
            visible: dateGrid.selectionStart.length > 0 && dateGrid.selectionEnd.length === 0
            text: "只查这一天：再点一次这一天，或点“确定”"
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.surfaceVariantText
        }
    }
}
