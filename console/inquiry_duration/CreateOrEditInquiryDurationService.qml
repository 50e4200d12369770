pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The full-page inquiry-duration service form: the plan selector and the
// type pills, then six fields side by side as far as the width allows.
Page {
    id: page

    required property CreateOrEditInquiryDurationServiceViewModel viewModel

    readonly property color pink: "#E91E63"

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
        onTriggered: nameField.focusEditor()
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height + 96
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Flow {
                width: parent.width
                spacing: 16

                PressableDelegate {
                    objectName: "planSelector"
                    Accessible.name: page.viewModel.planText
                    width: Math.min(implicitWidth, body.width)
                    height: 40
                    leftPadding: 12
                    rightPadding: 12
                    contentItem: Row {
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "event_note"
                            font.family: Theme.iconFont
                            font.pixelSize: 20
                            color: Theme.primary
                        }
                        Label {
                            objectName: "planText"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, body.width - 64)
                            text: page.viewModel.planText
                            font.pixelSize: 16
                            color: page.viewModel.hasPlan ? Theme.surfaceText : Theme.primary
                            elide: Text.ElideRight
                        }
                    }
                    onClicked: planSheet.open()
                }

                Row {
                    objectName: "typePills"
                    height: 40
                    Repeater {
                        model: [{ "code": 1, "label": "代办" }, { "code": 2, "label": "问诊" }]
                        AbstractButton {
                            id: pill
                            required property var modelData
                            required property int index
                            readonly property bool selected: page.viewModel.type === modelData.code
                            objectName: "typePill" + modelData.code
                            Accessible.name: modelData.label
                            Accessible.selected: selected
                            Accessible.onPressAction: if (enabled) clicked()
                            FocusRing {}
                            width: 72
                            height: 36
                            onClicked: page.viewModel.type = modelData.code
                            background: Item {
                                // One end rounded, the joined end square.
                                Rectangle {
                                    anchors.fill: parent
                                    radius: height / 2
                                    color: pill.selected ? page.pink : "transparent"
                                    border.color: page.pink
                                    border.width: 1
                                }
                                Rectangle {
                                    x: pill.index === 0 ? parent.width / 2 : 0
                                    width: parent.width / 2
                                    height: parent.height
                                    color: pill.selected ? page.pink : Theme.surface
                                    border.color: page.pink
                                    border.width: 1
                                }
                                Rectangle {
                                    // Hides the square half's border down the
                                    // middle, where it meets the rounded half.
                                    x: parent.width / 2 - 1
                                    y: 1
                                    width: 2
                                    height: parent.height - 2
                                    color: pill.selected ? page.pink : Theme.surface
                                }
                            }
                            contentItem: Text {
                                text: pill.modelData.label
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: 14
                                color: pill.selected ? "white" : page.pink
                            }
                        }
                    }
                }
            }

            Flow {
                width: parent.width
                spacing: 16
                readonly property real fieldWidth: width >= 3 * 280 + 32 ? (width - 32) / 3
                                                   : width >= 2 * 280 + 16 ? (width - 16) / 2 : width

                OutlinedField {
                    id: nameField
                    objectName: "serviceNameField"
                    width: parent.fieldWidth
                    label: "服务名称"
                    hint: "请输入服务名称"
                    maximumLength: FieldLimits.goodsName
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.nameField
                }
                OutlinedField {
                    objectName: "hourStartField"
                    width: parent.fieldWidth
                    label: "计费起始小时数"
                    hint: "请输入计费起始小时数"
                    inputMethodHints: Qt.ImhDigitsOnly
                    maximumLength: FieldLimits.hourStartInput
                    showCounter: false
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.hourStartField
                }
                OutlinedField {
                    objectName: "hourFeeField"
                    width: parent.fieldWidth
                    label: "每小时费用(单位：元)"
                    hint: "请输入每小时费用(>0)"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    maximumLength: FieldLimits.feeInput
                    showCounter: false
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.hourFeeField
                }
                OutlinedField {
                    objectName: "step1FeeField"
                    width: parent.fieldWidth
                    label: "小时内第一阶段费用(单位：元)"
                    hint: "请输入小时内第一阶段费用"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    maximumLength: FieldLimits.feeInput
                    showCounter: false
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.step1FeeField
                }
                OutlinedField {
                    objectName: "step2FeeField"
                    width: parent.fieldWidth
                    label: "小时内第二阶段费用(单位：元)"
                    hint: "请输入小时内第二阶段费用"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    maximumLength: FieldLimits.feeInput
                    showCounter: false
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.step2FeeField
                }
                OutlinedField {
                    objectName: "step3FeeField"
                    width: parent.fieldWidth
                    label: "小时内第三阶段费用(单位：元)"
                    hint: "请输入小时内第三阶段费用"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    maximumLength: FieldLimits.feeInput
                    showCounter: false
                    onAccepted: page.viewModel.submit()
                    formField: page.viewModel.step3FeeField
                }
            }
        }
    }

    FloatingActionButton {
        objectName: "submitButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "check"
        tooltip: "提交"
        onClicked: page.viewModel.submit()
    }

    BottomSheet {
        id: planSheet
        objectName: "planSheet"
        title: "选择方案"
        radius: 24
        onAboutToShow: page.viewModel.loadPlans()

        Column {
            width: parent.width

            TopBar {
                width: parent.width
                title: "选择方案"
            }
            Item {
                width: parent.width
                height: 300

                ListView {
                    objectName: "planChoiceList"
                    anchors.fill: parent
                    anchors.topMargin: choiceStatus.stripHeight
                    clip: true
                    model: page.viewModel.planChoice.rows
                    ScrollBar.vertical: ScrollBar {}
                    delegate: PlanCheckRow {
                        onClicked: {
                            planSheet.close()
                            page.viewModel.choosePlan(index)
                        }
                    }
                }
                ListStatus {
                    id: choiceStatus
                    anchors.fill: parent
                    listPage: page.viewModel.planChoice
                }
            }
        }
    }
}
