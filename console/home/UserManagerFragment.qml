pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// User management: so far only its top bar and an add button that does
// nothing yet.
Page {
    id: page
    required property StaticPageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }
    header: TopBar {
        title: page.viewModel.title
    }

    FloatingActionButton {
        objectName: "addUserButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
    }
}
