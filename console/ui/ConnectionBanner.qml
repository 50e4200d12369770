pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A slim strip at the top of the window while the back end cannot be
// reached: what happened, which server, and a retry. The next answered
// request hides it; the pages' own snack bars and failure texts stay.
Rectangle {
    id: banner
    objectName: "connectionBanner"

    required property bool unreachable
    required property string host

    signal retry

    visible: unreachable
    implicitHeight: visible ? 40 : 0
    color: Theme.errorContainer

    // An alert only while it shows: hidden, nothing of it is in the
    // accessibility tree (its parts are ignored with it).
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text
    Accessible.ignored: !visible

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        Text {
            text: "cloud_off"
            font.family: Theme.iconFont
            font.pixelSize: 20
            color: Theme.error
            Accessible.ignored: true
        }
        Label {
            id: message
            objectName: "connectionBannerText"
            Layout.fillWidth: true
            text: banner.host.length > 0 ? "无法连接服务器 " + banner.host : "无法连接服务器"
            color: "#410E0B"
            elide: Text.ElideRight
            Accessible.ignored: !banner.visible
        }
        TextButton {
            objectName: "connectionBannerRetry"
            text: "重试"
            flat: true
            Layout.preferredHeight: 36
            topInset: 0
            bottomInset: 0
            onClicked: banner.retry()
        }
    }
}
