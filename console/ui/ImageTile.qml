pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// A picture from an address (network or local file) in a fixed square,
// filled and cropped (or fitted inside). It is decoded off the UI thread at
// the tile's size, so large pictures never stall a scrolling list. A
// placeholder shows while it loads and when it fails.
Item {
    id: tile

    property url source
    property bool deletable: false
    property int deleteIconSize: 22
    // Image.PreserveAspectFit shows the whole picture inside the square.
    property int fillMode: Image.PreserveAspectCrop
    readonly property int status: image.status
    // A click shows the picture large (see PictureViewer).
    property bool viewable: false

    // Opens the picture large over the window; the viewer goes away when closed.
    function view() {
        const viewer = viewerComponent.createObject(tile, {"source": tile.source}) as T.Popup
        viewer.closed.connect(viewer.destroy)
        viewer.open()
        return viewer
    }

    signal deleteClicked

    implicitWidth: 60
    implicitHeight: 60
    clip: true

    Rectangle {
        objectName: "imagePlaceholder"
        anchors.fill: parent
        visible: image.status !== Image.Ready
        color: Theme.surfaceVariant
        Text {
            anchors.centerIn: parent
            text: "image"
            font.family: Theme.iconFont
            font.pixelSize: Math.min(32, Math.round(Math.min(tile.width, tile.height) / 2))
            color: Theme.surfaceVariantText
        }
    }

    Image {
        id: image
        objectName: "image"
        anchors.fill: parent
        // Never decoded at its own size: without a size yet, nothing loads.
        source: tile.width > 0 && tile.height > 0 ? tile.source : ""
        fillMode: tile.fillMode
        asynchronous: true
        cache: true
        smooth: true
        sourceSize.width: Math.ceil(tile.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(tile.height * Screen.devicePixelRatio)
    }

    Component {
        id: viewerComponent
        PictureViewer {}
    }
    // A viewable picture is a button: the keyboard reaches it (Space or
    // Enter shows it), and it takes the press, so a row under the tile does
    // not also open.
    AbstractButton {
        id: viewButton
        objectName: "viewPictureButton"
        anchors.fill: parent
        visible: tile.viewable
        enabled: tile.viewable && image.status !== Image.Null
        focusPolicy: Qt.TabFocus
        onClicked: tile.view()
        Accessible.name: "查看图片"
        Accessible.ignored: !visible
        Accessible.onPressAction: {
            if (viewButton.enabled)
                viewButton.clicked()
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: null
        contentItem: null
        FocusRing {}
    }
    HoverHandler {
        enabled: tile.viewable
        cursorShape: Qt.PointingHandCursor
    }

    // A light disc keeps the bin readable on any picture.
    Rectangle {
        visible: tile.deletable
        anchors.centerIn: deleteButton
        width: tile.deleteIconSize + 8
        height: width
        radius: width / 2
        color: "#B3FFFFFF"
    }
    IconButton {
        id: deleteButton
        objectName: "imageDeleteButton"
        visible: tile.deletable
        anchors.top: parent.top
        anchors.right: parent.right
        implicitWidth: tile.deleteIconSize + 12
        implicitHeight: tile.deleteIconSize + 12
        icon: "delete"
        tooltip: "删除图片"
        iconSize: tile.deleteIconSize
        iconColor: Theme.surfaceText
        onClicked: tile.deleteClicked()
    }
}
