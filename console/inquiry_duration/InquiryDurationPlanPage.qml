pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The charging plans, read only.
Item {
    id: page

    required property InquiryDurationPlanPageViewModel viewModel

    RefreshableList {
        objectName: "planList"
        anchors.fill: parent
        anchors.topMargin: planStatus.stripHeight
        table: page.viewModel.table
        exportName: "计费方案"
        onRefreshRequested: page.viewModel.reload()

        delegate: ListRow {
            required title
            required subtitle
            subtitleMaximumLineCount: 4
            hoverEnabled: false
        }
    }

    ListStatus {
        id: planStatus
        anchors.fill: parent
        listPage: page.viewModel
    }
}
