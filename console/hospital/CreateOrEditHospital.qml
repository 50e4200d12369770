pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import AgentConsole

// The full-page hospital form: create (with province and city) or edit.
Page {
    id: page

    required property CreateOrEditHospitalViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: page.viewModel.title
        showBack: true
        // Leaving by the back action sends nothing and reports nothing;
        // unsaved edits are not lost without asking.
        onBack: page.leave()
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

    // Escape leaves as the back action does.
    Keys.onEscapePressed: page.leave()
    // The first field takes the keyboard as the form opens.
    Timer {
        running: true
        interval: 0
        onTriggered: nameField.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.height + 96
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form
            width: Math.min(parent.width, 720)
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            spacing: 12

            Column {
                width: parent.width
                visible: !page.viewModel.editMode

                PickerRow {
                    objectName: "provinceRow"
                    width: parent.width
                    topDivider: true
                    text: page.viewModel.provinceText
                    onClicked: provinceSheet.open()
                }
                PickerRow {
                    objectName: "cityRow"
                    width: parent.width
                    text: page.viewModel.cityText
                    onClicked: {
                        if (page.viewModel.canPickCity())
                            citySheet.open()
                    }
                }
            }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 8

                // The limits are the back end's; Enter submits from a one-line field.
                OutlinedField {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    label: "医院名称"
                    hint: "请输入医院名称"
                    maximumLength: FieldLimits.hospitalName
                    formField: page.viewModel.nameField
                    onAccepted: page.viewModel.submit()
                }
                OutlinedField {
                    objectName: "areaField"
                    width: parent.width
                    label: "院区名称"
                    hint: "请输入院区名称"
                    maximumLength: FieldLimits.hospitalArea
                    // An empty campus becomes "主院区" in the form's state
                    // while the field itself stays empty.
                    formField: page.viewModel.areaField
                    onAccepted: page.viewModel.submit()
                }
                OutlinedField {
                    objectName: "addressField"
                    width: parent.width
                    label: "医院地址"
                    hint: "请输入医院地址"
                    maximumLength: FieldLimits.hospitalAddress
                    formField: page.viewModel.addressField
                    onAccepted: page.viewModel.submit()
                }
                OutlinedField {
                    objectName: "introductionField"
                    width: parent.width
                    label: "医院简介"
                    hint: "请输入医院简介"
                    multiline: true
                    maximumLineCount: 8
                    maximumLength: FieldLimits.hospitalIntroduction
                    formField: page.viewModel.introductionField
                }

                Item {
                    width: 100
                    height: 100

                    // No cover yet: a square that opens the picker.
                    AbstractButton {
                        id: pickCoverButton
                        objectName: "pickCoverButton"
                        Accessible.onPressAction: if (enabled) clicked()
                        FocusRing {}
                        anchors.fill: parent
                        visible: page.viewModel.cover.length === 0
                        onClicked: imageDialog.open()
                        Accessible.name: "选择封面图片"
                        ToolTip.visible: hovered
                        ToolTip.text: Accessible.name
                        ToolTip.delay: 500
                        background: Rectangle {
                            radius: 4
                            color: pickCoverButton.hovered ? Theme.surfaceContainer : "transparent"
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

                    ImageTile {
                        objectName: "coverTile"
                        anchors.fill: parent
                        visible: page.viewModel.cover.length > 0
                        source: page.viewModel.coverUrl
                        deletable: true
                        deleteIconSize: 22
                        onDeleteClicked: page.viewModel.deleteCover()
                    }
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

    FloatingActionButton {
        objectName: "submitButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "check"
        tooltip: "提交"
        enabled: !page.viewModel.submitting
        onClicked: page.viewModel.submit()
    }

    FileDialog {
        id: imageDialog
        title: "选择医院封面图片"
        fileMode: FileDialog.OpenFile
        nameFilters: PictureFolder.nameFilters
        currentFolder: PictureFolder.folder
        onAccepted: {
            PictureFolder.remember(selectedFile)
            page.viewModel.pickCover(selectedFile)
        }
    }

    BottomSheet {
        id: provinceSheet
        objectName: "provinceSheet"
        title: "请选择省、自治区、直辖市"
        radius: 24
        onAboutToShow: page.viewModel.loadProvinces()

        Column {
            width: parent.width

            TopBar {
                width: parent.width
                title: "请选择省、自治区、直辖市"
            }
            Item {
                width: parent.width
                height: 300

                ListView {
                    objectName: "provinceList"
                    anchors.fill: parent
                    clip: true
                    model: page.viewModel.provinces
                    ScrollBar.vertical: ScrollBar {}
                    delegate: CheckRow {
                        // Choosing rebuilds the rows, this one included:
                        // nothing of it may run after that.
                        onClicked: {
                            provinceSheet.close()
                            page.viewModel.chooseProvince(index)
                        }
                    }
                }
                BusyIndicator {
                    objectName: "provinceProgress"
                    anchors.top: parent.top
                    anchors.topMargin: 16
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: page.viewModel.provincesLoading
                    visible: running
                }
            }
        }
    }

    BottomSheet {
        id: citySheet
        objectName: "citySheet"
        title: "请选择城市"
        radius: 24

        Column {
            width: parent.width

            TopBar {
                width: parent.width
                title: "请选择城市"
            }
            ListView {
                objectName: "cityList"
                width: parent.width
                height: 300
                clip: true
                model: page.viewModel.cities
                ScrollBar.vertical: ScrollBar {}
                delegate: CheckRow {
                    onClicked: {
                        citySheet.close()
                        page.viewModel.chooseCity(index)
                    }
                }
            }
        }
    }
}
