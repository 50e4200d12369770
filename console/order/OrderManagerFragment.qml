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
                TabButton {
                    required property string modelData
                    required property int index
                    objectName: "orderTab" + index
                    text: modelData
                    width: implicitWidth
                }
            }
        }
    }

    // Dragging the tab area sideways changes the tab, as a tab view would.
    DragHandler {
        id: swipe
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        acceptedDevices: PointerDevice.TouchScreen
        onActiveChanged: {
            if (active)
                return
            const dx = centroid.position.x - centroid.pressPosition.x
            if (dx < -80)
                page.viewModel.currentIndex = page.viewModel.currentIndex + 1
            else if (dx > 80)
                page.viewModel.currentIndex = page.viewModel.currentIndex - 1
        }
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
