import QtQuick
import QtQuick.Controls
import AgentConsole

// A tab that lists its orders one line each, with a note that their
// details are not shown yet.
Item {
    id: tab

    required property OrderSummaryListViewModel viewModel

    Label {
        id: note
        objectName: "orderSummaryNote"
        width: parent.width
        padding: 12
        leftPadding: 16
        wrapMode: Text.Wrap
        text: tab.viewModel.note
        color: Theme.surfaceVariantText
        background: Rectangle {
            color: Theme.surfaceContainer
        }
    }

    Item {
        anchors.top: note.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        RefreshableList {
            objectName: "orderSummaryList"
            anchors.fill: parent
            anchors.topMargin: status.stripHeight
            model: tab.viewModel.rows
            refreshing: tab.viewModel.pullRefreshing
            onRefreshRequested: tab.viewModel.pullRefresh()
            delegate: ListRow {
                required title
                required subtitle
            }
        }
        ListStatus {
            id: status
            anchors.fill: parent
            listPage: tab.viewModel
        }
    }
}
