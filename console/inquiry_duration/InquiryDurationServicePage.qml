import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// "问诊时长服务管理": the services and, on the second tab, the charging plans.
Page {
    id: page

    required property InquiryDurationServicePageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: Column {
        TopBar {
            width: parent.width
            title: page.viewModel.title
        }
        CatalogueTabBar {
            objectName: "inquiryDurationTabs"
            width: parent.width
            labels: page.viewModel.tabLabels
            currentIndex: page.viewModel.currentIndex
            onTabClicked: index => page.viewModel.currentIndex = index
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: page.viewModel.currentIndex

        InquiryDurationServiceContentPage {
            viewModel: page.viewModel.content
        }
        Loader {
            objectName: "planTab"
            active: page.viewModel.plans !== null
            // A component a Loader makes sees this file's ids; qmllint knows it
            // only under "pragma ComponentBehavior: Bound", which Qt 6.4's Loader
            // cannot load.
            // qmllint disable unqualified
            sourceComponent: InquiryDurationPlanPage {
                viewModel: page.viewModel.plans
            }
            // qmllint enable unqualified
        }
    }
}
