pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// The honest states of a list page, over its list: a spinner while the
// first rows load, the failure's message with "重试" (in the middle of an
// empty list, in a strip above rows still shown), or the empty text; and,
// in a strip above the rows, how many records of the answer could not be
// shown. The list page view model decides; this only shows.
Item {
    id: status

    // A ListPageViewModel (its loading, failureText, empty, emptyText,
    // unreadableText, rows).
    required property ListPageViewModel listPage

    readonly property bool _hasRows: status.listPage.rows.count > 0
    readonly property bool _failed: status.listPage.failureText.length > 0
    // The height of the strips that show: the list below moves down by it,
    // so that no row hides under a strip.
    readonly property real stripHeight: strips.height

    // The page is on screen while its status is: a change made elsewhere
    // reloads it now, or when it shows again.
    Binding {
        target: status.listPage
        property: "shown"
        value: status.visible
    }

    // The unreachable-server banner's retry loads again what failed here.
    Connections {
        target: ServerConnection
        function onRetryRequested() {
            if (status._failed)
                status.listPage.reload()
        }
    }

    BusyIndicator {
        objectName: "listProgress"
        anchors.top: parent.top
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        // Also while rows older than a change made elsewhere wait for theirs.
        running: status.listPage.loading || (!status.listPage.rowsCurrent && !status._failed)
        visible: running
        Material.accent: Theme.primary
        Accessible.role: Accessible.Indicator
        Accessible.name: "正在加载"
        Accessible.ignored: !visible
    }

    EmptyArea {
        objectName: "listEmpty"
        anchors.fill: parent
        visible: status.listPage.empty
        text: status.listPage.emptyText
    }

    Column {
        objectName: "listFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        spacing: 12
        visible: status._failed && !status._hasRows

        // Text, not Label: a Label's own role would replace the status role.
        Text {
            objectName: "listFailureText"
            font.pixelSize: 14
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: status.listPage.failureText
            color: Theme.surfaceVariantText
            // A failure is the page's status, not an alert.
            Accessible.role: Accessible.StatusBar
            Accessible.name: text
            Accessible.ignored: !visible
        }
        TextButton {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "重试"
            onClicked: status.listPage.reload()
        }
    }

    Column {
        id: strips
        width: parent.width

        Rectangle {
            id: failureStrip
            objectName: "listFailureStrip"
            width: parent.width
            height: 48
            visible: status._failed && status._hasRows
            color: Theme.surfaceContainerHigh

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: stripRetry.left
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 14
                elide: Text.ElideRight
                text: status.listPage.failureText
                color: Theme.surfaceText
                Accessible.role: Accessible.StatusBar
                Accessible.name: text
                Accessible.ignored: !visible
            }
            TextButton {
                id: stripRetry
                objectName: "stripRetryButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: "重试"
                onClicked: status.listPage.reload()
            }
        }

        // Records left out of the answer: the rows shown are not all there is.
        Rectangle {
            objectName: "listUnreadableNote"
            width: parent.width
            height: 40
            visible: status.listPage.unreadableText.length > 0
            color: Theme.surfaceContainerHigh

            Text {
                objectName: "listUnreadableText"
                font.pixelSize: 14
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: status.listPage.unreadableText
                color: Theme.surfaceText
                Accessible.role: Accessible.StatusBar
                Accessible.name: text
                Accessible.ignored: !visible
            }
        }
    }
}
