import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// "服务管理": a scrollable tab bar over the five goods pages; a tab's page is
// made the first time it shows.
Page {
    id: page

    required property GoodsManagerFragmentViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: Column {
        TopBar {
            width: parent.width
            title: page.viewModel.title
        }
        CatalogueTabBar {
            objectName: "goodsTabs"
            width: parent.width
            labels: page.viewModel.tabLabels
            currentIndex: page.viewModel.currentIndex
            onTabClicked: index => page.viewModel.currentIndex = index
        }
    }

    StackLayout {
        id: pages
        objectName: "goodsPages"
        anchors.fill: parent
        currentIndex: page.viewModel.currentIndex

        Repeater {
            model: page.viewModel.tabLabels.length
            Loader {
                id: tab
                required property int index
                objectName: "goodsTab" + index
                // Made when first shown, kept afterwards.
                // A component a Loader makes sees this file's ids; qmllint knows it
                // only under "pragma ComponentBehavior: Bound", which Qt 6.4's Loader
                // cannot load.
                // qmllint disable unqualified
                active: index === page.viewModel.currentIndex || item !== null
                sourceComponent: GoodsPage {
                    viewModel: page.viewModel.page(tab.index)
                }
                // qmllint enable unqualified
            }
        }
    }
}
