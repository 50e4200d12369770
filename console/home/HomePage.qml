pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The main screen: the rail, a faint divider and the ten pages, one shown at
// a time. Every page is made when this screen opens (the hidden ones over
// the frames after the first) and kept while it lives.
Page {
    id: page
    required property HomeViewModel viewModel

    Accessible.name: "代办服务管理"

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

            // How many pages, in rail order, are made besides the one on show:
            // none for the first frame, then one more with each frame after it.
            property int madeInOrder: 0

            Repeater {
                model: page.viewModel.pages
                Loader {
                    required property var modelData
                    required property int index
                    // The page on show is made at once; so is a page chosen
                    // before its turn came.
                    readonly property bool wanted: index === page.viewModel.selectedIndex
                                                   || index < pages.madeInOrder
                    objectName: "homePage" + index
                    onWantedChanged: make()
                    Component.onCompleted: make()

                    function make() {
                        if (wanted && status === Loader.Null)
                            setSource(modelData.source, { "viewModel": modelData.viewModel })
                    }
                }
            }
        }
    }

    // The hidden pages (their view models and first requests already exist)
    // are made one per frame, starting a moment after the first frame: the
    // first frame and the first answers wait for none of them (each takes a
    // frame of 25-40 ms, which answers arriving then would wait behind). A
    // page chosen meanwhile is made at once.
    Timer {
        id: hiddenPagesPause
        interval: 400
        onTriggered: page.Window.window.update()
    }
    Connections {
        property bool firstFrameDrawn: false
        target: page.Window.window
        enabled: pages.madeInOrder < page.viewModel.pages.length
        function onAfterAnimating() {
            if (!firstFrameDrawn) {
                firstFrameDrawn = true
                hiddenPagesPause.start()
                return
            }
            if (hiddenPagesPause.running)
                return
            ++pages.madeInOrder
            page.Window.window.update()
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
