import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The main screen: the rail, a faint divider and the ten pages, one shown at
// a time. Every page is made when this screen opens (the hidden ones in the
// background after the first frame) and kept while it lives.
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

            // False for the first frame: only the page on show is made for it.
            property bool hiddenPagesWanted: false

            Repeater {
                model: page.viewModel.pages
                Loader {
                    required property var modelData
                    required property int index
                    readonly property bool shown: index === page.viewModel.selectedIndex
                    // The page on show is made at once; so is a page chosen
                    // before its turn came.
                    readonly property bool wanted: shown || pages.hiddenPagesWanted
                    objectName: "homePage" + index
                    // A hidden page is made in slices between frames and
                    // events, so that answers are not held up behind it.
                    asynchronous: true
                    onWantedChanged: make()
                    onShownChanged: make()
                    Component.onCompleted: make()

                    function make() {
                        if (!wanted)
                            return
                        // Chosen while being made in slices: made again there
                        // and then (the source is cleared first, as the loader
                        // would finish the old one without its view model).
                        if (shown && status === Loader.Loading)
                            source = ""
                        if (status !== Loader.Null)
                            return
                        asynchronous = !shown
                        setSource(modelData.source, { "viewModel": modelData.viewModel })
                    }
                }
            }
        }
    }

    // The hidden pages (their view models and first requests already exist)
    // are started after the first frame: the first frame and the first
    // answers wait for none of them.
    Connections {
        property bool firstFrameDrawn: false
        target: page.Window.window
        enabled: !pages.hiddenPagesWanted
        function onAfterAnimating() {
            if (firstFrameDrawn) {
                pages.hiddenPagesWanted = true
                return
            }
            firstFrameDrawn = true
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
