pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// How far the pictures of a form have gone out while they upload: a
// determinate bar with its percent on a small card. Bind `percent` to the
// form's uploadPercent; the card shows only while it is 0 or more.
Rectangle {
    id: card

    property int percent: -1

    visible: percent >= 0
    width: 280
    height: content.implicitHeight + 32
    radius: 16
    color: Theme.surfaceContainerHigh
    border.color: Theme.outlineVariant

    Accessible.role: Accessible.ProgressBar
    Accessible.name: status.text

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            id: status
            objectName: "uploadProgressText"
            Layout.fillWidth: true
            text: "正在上传图片 " + Math.max(card.percent, 0) + "%"
            color: Theme.surfaceText
            font.pixelSize: 15
        }
        ProgressBar {
            objectName: "uploadProgressBar"
            Layout.fillWidth: true
            from: 0
            to: 100
            value: Math.max(card.percent, 0)
            Material.accent: Theme.primary
        }
    }
}
