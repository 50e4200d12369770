pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The news notice list ("站内新闻管理"). Everything it shows comes from its view model.
Page {
    id: page

    required property NoticeManagerPageViewModel viewModel

    background: Rectangle {
        color: Theme.surface
    }

    header: TopBar {
        title: "站内新闻管理"
        IconButton {
            objectName: "refreshButton"
            icon: "refresh"
            tooltip: "刷新"
            onClicked: page.viewModel.reload()
        }
    }

    RefreshableList {
        id: list
        objectName: "noticeList"
        anchors.fill: parent
        anchors.topMargin: noticeStatus.stripHeight
        table: page.viewModel.table
        exportName: "站内新闻"
        canCreate: true
        onCreateRequested: page.viewModel.openCreateForm()
        onRefreshRequested: page.viewModel.reload()
        // Room for the floating button under the last row (a margin, not a
        // footer: Qt 6.4 makes no footer from a bound component).
        bottomMargin: 88

        delegate: Item {
            id: row
            required property string rowKey
            required property string title
            required property string content
            required property bool enable
            required property var images

            // Enter on the keyboard's row: its edit form, where it can be changed.
            signal clicked
            onClicked: {
                if (!row.enable)
                    page.viewModel.openEditForm(row.rowKey)
            }
            width: ListView.view.width
            implicitHeight: column.height + 1

            Column {
                id: column
                x: 16
                width: parent.width - 24
                topPadding: 8
                bottomPadding: 12

                Row {
                    width: parent.width
                    height: Math.max(48, titleLabel.implicitHeight)

                    Label {
                        id: titleLabel
                        objectName: "noticeTitle"
                        width: parent.width - actions.width
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        font.pixelSize: 18
                        font.weight: Font.Medium
                        color: Theme.surfaceText
                        wrapMode: Text.Wrap
                    }
                    Row {
                        id: actions
                        anchors.verticalCenter: parent.verticalCenter
                        // Only a switched-off notice can be changed or deleted.
                        IconButton {
                            objectName: "editNoticeButton"
                            visible: !row.enable
                            icon: "edit"
                            tooltip: "编辑"
                            subject: row.title
                            onClicked: page.viewModel.openEditForm(row.rowKey)
                        }
                        IconButton {
                            objectName: "deleteNoticeButton"
                            visible: !row.enable
                            icon: "delete"
                            tooltip: "删除"
                            subject: row.title
                            onClicked: deleteDialog.ask(row.rowKey)
                        }
                        // It shows the stored value: a click only asks, and
                        // the reload moves it.
                        OnOffSwitch {
                            objectName: "noticeSwitch"
                            anchors.verticalCenter: parent.verticalCenter
                            on: row.enable
                            subject: row.title
                            onSwitched: wanted => page.viewModel.changeState(row.rowKey, wanted)
                        }
                    }
                }

                Label {
                    objectName: "noticeContent"
                    width: parent.width - 8
                    text: row.content
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: Theme.surfaceVariantText
                }

                Item {
                    width: 1
                    height: 10
                }

                ListView {
                    objectName: "noticeImages"
                    width: parent.width
                    height: row.images.length > 0 ? 100 : 0
                    visible: row.images.length > 0
                    orientation: ListView.Horizontal
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: row.images
                    delegate: Item {
                        required property string modelData
                        width: 120
                        height: 100
                        ImageTile {
                            x: 10
                            width: 100
                            height: 100
                            source: parent.modelData
                            viewable: true
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.outlineVariant
            }
        }
    }

    ListStatus {
        id: noticeStatus
        objectName: "noticeStatus"
        anchors.fill: parent
        listPage: page.viewModel
    }

    FloatingActionButton {
        objectName: "addNoticeButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        icon: "add"
        tooltip: "添加新闻"
        onClicked: page.viewModel.openCreateForm()
    }

    // Stays open after "确认" until its own request completes, and then
    // closes only itself.
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteNoticeDialog"

        property string rowKey

        function ask(key) {
            rowKey = key
            text = page.viewModel.deleteQuestion(key)
            open()
        }

        title: "正在删除服务"
        confirmText: "确认"
        destructive: true
        closeOnConfirm: false
        // A notice already deleted or on its way sends nothing more.
        onConfirmed: {
            busy = page.viewModel.deleteNotice(rowKey)
            if (!busy)
                close()
        }

        Connections {
            target: page.viewModel
            function onDeleteFinished(key) {
                if (!deleteDialog.busy || key !== deleteDialog.rowKey)
                    return
                deleteDialog.busy = false
                deleteDialog.close()
            }
        }
    }
}
