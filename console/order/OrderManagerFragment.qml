pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The order page ("订单管理"): three tabs, one per kind of order. Only the
// shown tab has a page; the view model makes it anew each time its tab is
// shown, so its list loads again.
Page {
    id: page

    required property OrderManagerViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: Column {
        TopBar {
            width: parent.width
            title: "订单管理"
        }
        TabBar {
            id: tabs
            objectName: "orderTabs"
            width: parent.width
            currentIndex: page.viewModel.currentIndex
            onCurrentIndexChanged: page.viewModel.currentIndex = currentIndex
            Repeater {
                model: page.viewModel.tabTitles
                PageTabButton {
                    required property string modelData
                    required property int index
                    objectName: "orderTab" + index
                    text: modelData
                    width: implicitWidth
                }
            }
        }
    }

    // The tabs turn as a paged view's: dragged sideways with a mouse, a
    // finger or a touchpad, or by a touchpad's sideways scroll. Below the
    // pages, so that their lists and rows have the events first.
    SidewaysTurns {
        objectName: "orderTabTurns"
        anchors.fill: parent
        onTurned: step => page.viewModel.currentIndex = page.viewModel.currentIndex + step
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.viewModel.currentIndex

        TabPageLoader {
            objectName: "agentOrderTab"
            tabViewModel: page.viewModel.agentOrders
            pageSource: "AgentOrder.qml"
        }
        TabPageLoader {
            objectName: "inquiryOrderTab"
            tabViewModel: page.viewModel.inquiryOrders
            pageSource: "InquiryOrder.qml"
        }
        TabPageLoader {
            objectName: "consultOrderTab"
            tabViewModel: page.viewModel.consultOrders
            pageSource: "ConsultationService.qml"
        }
    }
}
