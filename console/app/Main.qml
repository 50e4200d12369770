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


    NavigatorStack {
        anchors.fill: parent
        navigator: AppNavigator
    }

    SnackBarHost {
        anchors.fill: parent
        service: SnackBar
    }
}
