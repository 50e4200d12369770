import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The main screen: the rail, a faint divider and the ten pages, one shown at
// a time. Every page is made when this screen opens and kept while it lives.
Page {
    id: page
    required property HomeViewModel viewModel

    RowLayout {
        anchors.fill: parent
        spacing: 0

        NavigationRail {
            id: rail
            objectName: "homeRail"
            Layout.fillHeight: true
            destinations: page.viewModel.destinations
            selectedIndex: page.viewModel.selectedIndex
            onDestinationChosen: index => page.viewModel.choose(index)
        }

        Rectangle {
            objectName: "homeDivider"
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.divider
        }

        StackLayout {
            id: pages
            objectName: "homePages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.viewModel.selectedIndex

            Repeater {
                model: page.viewModel.pages
                Loader {
                    required property var modelData
                    required property int index
                    objectName: "homePage" + index
                    Component.onCompleted: setSource(modelData.source, { "viewModel": modelData.viewModel })
                }
            }
        }
    }

    ConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        title: "您确认要注销登录吗？"
        closeOnConfirm: false
        busy: page.viewModel.logoutBusy
        onConfirmed: page.viewModel.confirmLogout()
        onCancelled: page.viewModel.cancelLogout()
    }

    // The logout could not reach the back end: signing out here only.
    ConfirmDialog {
        id: localSignOutDialog
        objectName: "localSignOutDialog"
        title: "无法连接服务器"
        text: "是否仅在本机退出登录？本机保存的登录信息将被清除。"
        confirmText: "仅在本机退出"
        onConfirmed: page.viewModel.signOutLocally()
        onCancelled: page.viewModel.declineLocalSignOut()
    }

    Connections {
        target: page.viewModel
        function onLogoutChanged() {
            if (page.viewModel.logoutDialogOpen)
                logoutDialog.open()
            else
                logoutDialog.close()
            if (page.viewModel.localSignOutOffered)
                localSignOutDialog.open()
            else
                localSignOutDialog.close()
        }
    }
}
