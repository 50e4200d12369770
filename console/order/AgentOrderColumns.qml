import QtQuick

// The columns of the agency and inquiry order lists, shared by their
// captions and their rows: the three of every width, then the wide ones in
// the order they appear as the list grows.
QtObject {
    readonly property var captions: [
        { "text": "就诊人姓名", "role": "patientName", "width": 100 },
        { "text": "所属用户", "role": "account", "width": 100 },
        { "text": "当前进度", "role": "step", "width": 80 },
        { "text": "订单编号", "role": "orderNumber", "width": 180 },
        { "text": "下单时间", "role": "orderDate", "width": 150 },
        { "text": "就诊医院", "role": "hospital", "width": 180 }
    ]
    // What the badges of a busy row take beside the cells.
    readonly property real badgesWidth: 600

    // The cells' width with `wide` wide columns, gaps included.
    function cellsWidth(wide) {
        let total = 0
        for (let i = 0; i < 3 + wide; ++i)
            total += captions[i].width + 16
        return total
    }
    // How many wide columns fit beside the badges in `width`.
    function wideColumnsFor(width) {
        let wide = 0
        while (wide < 3 && cellsWidth(wide + 1) + badgesWidth + 16 <= width)
            ++wide
        return wide
    }
}
