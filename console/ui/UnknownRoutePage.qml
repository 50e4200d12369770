pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// Shown for a route name the console does not know.
Page {
    property QtObject viewModel: null
    header: TopBar {
        title: "页面找不到啦！"
    }
}
