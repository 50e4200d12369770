pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import AgentConsole

// The full-page news notice form: a title, a body text and its pictures.
Page {
    id: page

    required property NoticeNewOrEditPageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: page.viewModel.pageTitle
        showBack: true
        // Leaving by the back action sends nothing and reports nothing;
        // unsaved edits are not lost without asking.
        onBack: page.leave()

        // A raised button: drawn by hand, as the style's elevation layer
        // does not draw on the software renderer.
        AbstractButton {
            id: submitButton
            objectName: "submitButton"
            Accessible.name: text
            Accessible.onPressAction: if (enabled) clicked()
            FocusRing {}
            text: "提交"
            enabled: !page.viewModel.submitting
            implicitWidth: submitContent.implicitWidth + 36
            implicitHeight: 40
            background: Rectangle {
                radius: 20
                color: submitButton.enabled ? Theme.primary : Theme.outlineVariant
                opacity: submitButton.pressed ? 0.85 : 1
            }
            contentItem: Item {
                Row {
                    id: submitContent
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "check"
                        font.family: Theme.iconFont
                        font.pixelSize: 18
                        color: Theme.primaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "提交"
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.primaryText
                    }
                }
            }
            onClicked: page.viewModel.submit()
        }
    }

    function leave() {
        if (page.viewModel.dirty)
            discardDialog.open()
        else
            AppNavigator.popPage(page.viewModel)
    }

    DiscardChangesDialog {
        id: discardDialog
        form: page.viewModel
        onConfirmed: AppNavigator.popPage(page.viewModel)
    }

    Keys.onEscapePressed: page.leave()
    // The title takes the keyboard as the form opens.
    Timer {
        running: true
        interval: 0
        onTriggered: titleField.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form
            x: 16
            width: Math.min(parent.width, 720) - 32
            topPadding: 8
            spacing: 12

            OutlinedField {
                id: titleField
                objectName: "titleField"
                width: parent.width
                label: "新闻标题"
                hint: "请输入新闻标题"
                maximumLength: FieldLimits.noticeTitle
                formField: page.viewModel.titleField
                onAccepted: page.viewModel.submit()
            }
            OutlinedField {
                objectName: "contentField"
                width: parent.width
                label: "新闻正文"
                hint: "请输入新闻正文"
                multiline: true
                maximumLineCount: 10
                maximumLength: FieldLimits.noticeContent
                formField: page.viewModel.contentField
            }

            ListView {
                objectName: "imageStrip"
                width: parent.width
                height: 100
                visible: count > 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: page.viewModel.imageUrls
                delegate: ImageTile {
                    required property url modelData
                    required property int index
                    objectName: "imageTile"
                    width: 100
                    height: 100
                    source: modelData
                    fillMode: Image.PreserveAspectFit
                    deletable: true
                    deleteIconSize: 22
                    onDeleteClicked: page.viewModel.removeImage(index)
                }
            }

            AbstractButton {
                id: addImageButton
                objectName: "addImageButton"
                Accessible.onPressAction: if (enabled) clicked()
                FocusRing {}
                width: 100
                height: 100
                onClicked: imageDialog.open()
                Accessible.name: "添加图片"
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                ToolTip.delay: 500
                background: Rectangle {
                    radius: 4
                    color: addImageButton.hovered ? Theme.surfaceContainer : "transparent"
                    border.color: Theme.outline
                    border.width: 1
                }
                contentItem: Text {
                    text: "add"
                    font.family: Theme.iconFont
                    font.pixelSize: 32
                    color: Theme.surfaceVariantText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.viewModel.submitting && page.viewModel.uploadPercent < 0
        visible: running
    }

    UploadProgressCard {
        objectName: "uploadProgress"
        anchors.centerIn: parent
        percent: page.viewModel.uploadPercent
    }

    FileDialog {
        id: imageDialog
        objectName: "imageDialog"
        title: "选择新闻图片"
        fileMode: FileDialog.OpenFile
        nameFilters: PictureFolder.nameFilters
        currentFolder: PictureFolder.folder
        onAccepted: {
            PictureFolder.remember(selectedFile)
            page.viewModel.addImage(selectedFile)
        }
    }
}
