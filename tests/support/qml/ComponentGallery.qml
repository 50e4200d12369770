pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import AgentConsole

// Every shared component once, with sample texts: loaded by the component
// test and handy for screenshots. No page uses it.
Page {
    id: gallery

    width: 1280
    height: 800
    background: Rectangle {
        color: Theme.surface
    }

    property int refreshCount: 0

    Row {
        anchors.fill: parent

        NavigationRail {
            id: rail
            objectName: "rail"
            height: parent.height
            destinations: [
                { "label": "主页", "icon": "home" },
                { "label": "医院信息", "icon": "local_hospital" },
                { "label": "服务管理", "icon": "shopping_cart" },
                { "label": "订单管理", "icon": "list_alt" },
                { "label": "咨询服务管理", "icon": "accessibility" },
                { "label": "问诊时长服务管理", "icon": "add_chart" },
                { "label": "快递及收件地址管理", "icon": "map" },
                { "label": "用户管理", "icon": "people" },
                { "label": "站内新闻管理", "icon": "insert_chart_outlined" },
                { "label": "请求信息", "icon": "list" },
                { "label": "注销登录", "icon": "logout" }
            ]
            onDestinationChosen: index => {
                if (index === 10)
                    confirmDialog.open()
                else
                    selectedIndex = index
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: Theme.divider
        }

        Item {
            width: parent.width - rail.width - 1
            height: parent.height

            TopBar {
                id: topBar
                width: parent.width
                title: "组件一览"
                IconButton {
                    icon: "refresh"
                    tooltip: "刷新"
                    onClicked: list.refreshing = !list.refreshing
                }
            }

            Flickable {
                anchors.top: topBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentHeight: content.height + 96
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Row {
                    id: content
                    x: 24
                    y: 8
                    spacing: 32

                    Column {
                        width: 360
                        spacing: 12

                        OutlinedField {
                            id: nameField
                            objectName: "nameField"
                            width: parent.width
                            label: "医院名称"
                            hint: "请输入医院名称"
                            validator: text => text.length === 0 ? "请输入医院名称" : ""
                        }
                        OutlinedField {
                            objectName: "passwordField"
                            width: parent.width
                            label: "密码*"
                            text: "secret"
                            masked: true
                        }
                        OutlinedField {
                            objectName: "titleField"
                            width: parent.width
                            label: "新闻标题"
                            hint: "请输入新闻标题"
                            text: "春季义诊活动通知"
                            maximumLength: 100
                        }
                        OutlinedField {
                            objectName: "bodyField"
                            width: parent.width
                            label: "新闻正文"
                            hint: "请输入新闻正文"
                            multiline: true
                            maximumLength: 2000
                            validateOnEdit: false
                            text: "本周六上午九点至十一点，仁和医院主院区门诊大厅举行义诊。\n欢迎预约。"
                        }

                        PickerRow {
                            objectName: "provinceRow"
                            width: parent.width
                            topDivider: true
                            text: "请选择省、自治区、直辖市"
                        }
                        PickerRow {
                            width: parent.width
                            text: "请选择城市"
                        }

                        Flow {
                            width: parent.width
                            spacing: 8
                            Badge { text: "代办服务"; color: "#F44336"; radius: 6 }
                            Badge { text: "加号服务"; color: "#FF9800"; radius: 6 }
                            Badge { text: "远程服务"; color: "#4CAF50"; radius: 6 }
                            Badge { text: "问诊服务"; color: "#9C27B0"; radius: 6 }
                            Badge { text: "已支付"; color: "#2196F3" }
                        }

                        Row {
                            spacing: 16
                            ImageTile {
                                objectName: "coverTile"
                                width: 100
                                height: 100
                                deletable: true
                            }
                            ImageTile {
                                width: 60
                                height: 60
                            }
                            ProgressArea {
                                width: 60
                                height: 60
                            }
                        }
                    }

                    Column {
                        width: 420
                        spacing: 12

                        RefreshableList {
                            id: list
                            objectName: "list"
                            width: parent.width
                            height: 300
                            emptyText: "暂无数据"
                            onRefreshRequested: gallery.refreshCount++
                            model: ListModel {
                                ListElement { title: "仁和医院(主院区)"; subtitle: "北京市东城区和平里北街18号" }
                                ListElement { title: "协和医院(东院)"; subtitle: "北京市东城区帅府园一号，一个很长的地址用来看看两行以后怎样省略，再多写一点，再多写一点" }
                                ListElement { title: "同仁医院(南区)"; subtitle: "北京市东城区东交民巷1号" }
                                ListElement { title: "安贞医院"; subtitle: "北京市朝阳区安贞路2号" }
                            }
                            delegate: ListRow {
                                required property var model
                                title: model.title
                                subtitle: model.subtitle
                                leading: ImageTile {
                                    width: 60
                                    height: 60
                                }
                                trailing: [
                                    IconButton { icon: "edit" },
                                    IconButton { icon: "delete_outline" }
                                ]
                            }
                        }

                        EmptyArea {
                            width: parent.width
                            height: 100
                            icon: "inbox"
                            text: "暂无数据"
                        }

                        Flow {
                            width: parent.width
                            spacing: 8
                            Button { text: "确认对话框"; onClicked: confirmDialog.open() }
                            Button { text: "底部面板"; onClicked: sheet.open() }
                            Button { text: "日期"; onClicked: datePicker.open() }
                            Button { text: "日期范围"; onClicked: rangePicker.open() }
                            Button { text: "时间"; onClicked: timePicker.open() }
                        }
                    }
                }
            }

            FloatingActionButton {
                objectName: "fab"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                icon: "add"
                tooltip: "添加医院"
            }
        }
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        title: "删除医生信息"
        text: "是否删除张三医生的信息？"
        confirmText: "删除"
    }

    BottomSheet {
        id: sheet
        objectName: "sheet"
        radius: 24
        Column {
            width: parent.width
            padding: 24
            spacing: 16
            Label {
                text: "添加科室信息"
                font.pixelSize: 20
                color: Theme.surfaceText
            }
            OutlinedField {
                width: parent.width - 48
                label: "科室名称"
                hint: "请输入科室名称"
            }
            Button {
                text: "提交"
                highlighted: true
                onClicked: sheet.close()
            }
        }
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        firstDate: "2024-01-01"
    }

    DateRangePickerDialog {
        id: rangePicker
        objectName: "rangePicker"
        firstDate: "2024-01-01"
    }

    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        hour: 9
        minute: 30
    }

    SnackBarHost {
        anchors.fill: parent
        service: SnackBar
    }
}
