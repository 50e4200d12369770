import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The top bar of a page: an optional back button, a title and actions.
ToolBar {
    id: bar
    property string title
    property bool showBack: false
    default property alias actions: actionRow.data
    signal back

    // A page is named by its title for assistive technology.
    Binding {
        target: bar.parent
        property: "Accessible.name"
        value: bar.title
        when: bar.parent !== null && bar.parent instanceof Page
    }

    background: Rectangle {
        color: Theme.surface
    }
    height: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        IconButton {
            objectName: "backButton"
            visible: bar.showBack
            icon: "arrow_back"
            tooltip: "返回"
            onClicked: bar.back()
        }
        Label {
            text: bar.title
            font.pixelSize: 22
            color: Theme.surfaceText
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: bar.showBack ? 0 : 8
        }
        Row {
            id: actionRow
            spacing: 4
        }
    }
}
