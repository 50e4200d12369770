pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import AgentConsole

// Express and delivery addresses: two tabs that read no data yet. The
// address tab's add button does nothing so far.
Page {
    id: page
    required property StaticPageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }
    header: Column {
        TopBar {
            width: parent.width
            title: page.viewModel.title
        }
        TabBar {
            id: tabs
            objectName: "expressTabs"
            width: parent.width
            Material.background: Theme.surface
            PageTabButton {
                objectName: "expressTab"
                text: "快递管理"
            }
            PageTabButton {
                objectName: "addressTab"
                text: "收件地址管理"
            }
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        Item {
            objectName: "expressArea"
        }

        Item {
            objectName: "addressArea"
            FloatingActionButton {
                objectName: "addAddressButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                icon: "add"
                tooltip: "添加收件地址"
            }
        }
    }
}
