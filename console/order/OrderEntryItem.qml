pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import AgentConsole
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// One entry of an order page: the title line (with a badge at its right, a
// small badge after free space, or a copy button for an order number), the
// text below it, and any pictures below that, aligned top left.
Column {
    id: item

    // A map of OrderEntry::toVariant.
    required property var entry

    signal copyRequested(string number)

    padding: 16
    topPadding: 10
    bottomPadding: 10
    spacing: 4

    Item {
        width: item.width - 32
        height: Math.max(titleLabel.implicitHeight, copyButton.visible ? 32 : 0,
                         badge.visible ? badge.implicitHeight : 0)

        Label {
            id: titleLabel
            objectName: "entryTitle"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 16 : 0)
                            - (copyButton.visible ? copyButton.width : 0))
            text: item.entry.title
            font.pixelSize: 16
            color: Theme.surfaceText
            elide: Text.ElideRight
        }
        IconButton {
            id: copyButton
            objectName: "copyOrderNumberButton"
            anchors.left: titleLabel.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 32
            implicitHeight: 32
            visible: item.entry.copyNumber.length > 0
            icon: "content_copy"
            iconSize: 20
            tooltip: "复制订单编号"
            onClicked: item.copyRequested(item.entry.copyNumber)
        }
        Badge {
            id: badge
            objectName: "entryBadge"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.entry.badgeText.length > 0
            text: item.entry.badgeText
            color: visible ? item.entry.badgeColor : "transparent"
            fontSize: item.entry.smallBadge ? 10 : 12
        }
    }

    Label {
        objectName: "entryText"
        width: item.width - 32
        visible: text.length > 0
        text: item.entry.text
        wrapMode: Text.Wrap
        font.strikeout: item.entry.struckThrough
        color: Theme.surfaceVariantText
    }

    Component {
        id: viewerComponent
        PictureViewer {}
    }

    // Pictures: each at its own size (narrowed to the page), or square.
    Flow {
        width: item.width - 32
        spacing: 8
        visible: item.entry.images.length > 0
        Repeater {
            model: item.entry.images
            Image {
                id: picture
                required property url modelData
                objectName: "entryImage"
                readonly property int widest: Math.max(1, item.width - 32)
                source: modelData
                asynchronous: true
                cache: true
                // Decoded no larger than shown. At its own size a picture is
                // only ever narrowed (Stretch scales down, never up), so its
                // decoded size is also the size it shows at.
                fillMode: item.entry.imageSize > 0 ? Image.PreserveAspectFit : Image.Stretch
                sourceSize: item.entry.imageSize > 0
                            ? Qt.size(Math.ceil(item.entry.imageSize * Screen.devicePixelRatio),
                                      Math.ceil(item.entry.imageSize * Screen.devicePixelRatio))
                            : Qt.size(Math.ceil(widest * Screen.devicePixelRatio), 0)
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignTop
                width: item.entry.imageSize > 0 ? item.entry.imageSize
                       : Math.min(implicitWidth > 0 ? implicitWidth : 120, widest)
                height: item.entry.imageSize > 0 ? item.entry.imageSize
                        : (implicitWidth > 0 ? implicitHeight * width / implicitWidth : 120)

                // A click shows the document large.
                TapHandler {
                    enabled: picture.status === Image.Ready
                    onTapped: {
                        const viewer = viewerComponent.createObject(item, {"source": picture.source}) as T.Popup
                        viewer.closed.connect(viewer.destroy)
                        viewer.open()
                    }
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                Rectangle {
                    anchors.fill: parent
                    visible: picture.status !== Image.Ready
                    color: Theme.surfaceVariant
                    Text {
                        anchors.centerIn: parent
                        text: picture.status === Image.Error ? "broken_image" : "image"
                        font.family: Theme.iconFont
                        font.pixelSize: 32
                        color: Theme.surfaceVariantText
                    }
                }
            }
        }
    }
}
