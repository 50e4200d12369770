pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// Stands in for a page that is still to come: its title only.
Page {
    id: page
    required property StaticPageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }
    header: TopBar {
        title: page.viewModel.title
    }
}
