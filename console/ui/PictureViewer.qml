pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window

// One picture large, over the whole window: fitted to the window, on a dark
// backdrop; Esc, the close button or a click beside the picture closes it. A
// picture that cannot be loaded says so instead of showing an empty frame.
Popup {
    id: viewer

    property url source

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: "#E6000000"
    }

    contentItem: Item {
        // A click beside the picture closes the viewer.
        TapHandler {
            onTapped: viewer.close()
        }

        Image {
            id: picture
            objectName: "viewerImage"
            anchors.fill: parent
            anchors.margins: 48
            // Decoded at the size it shows at, never at its own (a huge
            // picture would take its full size in memory); no size yet, no load.
            source: width > 0 && height > 0 ? viewer.source : ""
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            mipmap: true
            Accessible.name: "图片"
        }

        BusyIndicator {
            objectName: "viewerProgress"
            anchors.centerIn: parent
            running: picture.status === Image.Loading
            visible: running
            Material.accent: Theme.primaryContainer
        }

        Label {
            objectName: "viewerFailure"
            anchors.centerIn: parent
            visible: picture.status === Image.Error
            text: "图片加载失败"
            color: "white"
            font.pixelSize: 16
        }

        IconButton {
            objectName: "closeViewerButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            icon: "close"
            iconColor: "white"
            tooltip: "关闭（Esc）"
            onClicked: viewer.close()
        }
    }
}
