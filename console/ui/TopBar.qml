pragma ComponentBehavior: Bound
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

    // A page is named by its title for assistive technology: the page whose
    // header the bar is, or holds (a column of the bar and tabs).
    readonly property Item _page: {
        for (let item = bar.parent, hops = 0; item && hops < 2; item = item.parent, ++hops)
            if (item instanceof Page)
                return item
        return null
    }
    Binding {
        target: bar._page
        property: "Accessible.name"
        value: bar.title
        when: bar._page !== null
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
