pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 600
    visible: true
    title: "代办服务管理"

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary


    ConnectionBanner {
        id: connectionBanner
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        unreachable: ServerConnection.unreachable
        host: ServerConnection.host
        onRetry: ServerConnection.retry()
    }

    NavigatorStack {
        anchors.top: connectionBanner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        navigator: AppNavigator
    }

    SnackBarHost {
        anchors.fill: parent
        service: SnackBar
    }
}
