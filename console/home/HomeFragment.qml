pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The home entry's page: the dashboard. Tiles with the counts the other
// pages loaded, then the running orders that wait for the staff; a row
// opens its order (click, or arrows and Enter).
Item {
    id: fragment
    required property DashboardViewModel viewModel

    // A page like the others for assistive technology, named by its rail
    // entry (its heading "概览" names the tiles below it).
    Accessible.role: Accessible.PageTab
    Accessible.name: "主页"

    implicitWidth: 400
    implicitHeight: 400

    // On screen, it has the lists that changed since loaded anew.
    Binding {
        target: fragment.viewModel
        property: "shown"
        value: fragment.visible
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: "概览"
            font.pixelSize: 22
            color: Theme.surfaceText
        }

        Flow {
            objectName: "dashboardTiles"
            Layout.fillWidth: true
            spacing: 12

            // Six fixed tiles, not data rows.
            Repeater {
                model: fragment.viewModel ? fragment.viewModel.tiles : null
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "dashboardTile_" + modelData.key
                    width: 168
                    height: 88
                    radius: 12
                    color: Theme.surfaceContainer
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label + " " + modelData.value

                    Column {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 4
                        Label {
                            objectName: "tileValue"
                            text: tile.modelData.value
                            font.pixelSize: 28
                            color: tile.modelData.loaded ? Theme.primary : Theme.outline
                        }
                        Label {
                            text: tile.modelData.label
                            color: Theme.surfaceVariantText
                            width: parent.width
                            elide: Text.ElideRight
                        }
                    }
                    ToolTip.visible: !modelData.loaded && tileHover.hovered
                    ToolTip.text: "该页面的列表尚未加载"
                    HoverHandler {
                        id: tileHover
                    }
                }
            }
        }

        Label {
            text: "待处理的订单"
                  + (fragment.viewModel && fragment.viewModel.waitingKnown ? "（" + fragment.viewModel.waiting.count + "）" : "")
            font.pixelSize: 18
            color: Theme.surfaceText
            Layout.topMargin: 8
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: waitingList
                objectName: "dashboardWaiting"
                anchors.fill: parent
                clip: true
                model: fragment.viewModel ? fragment.viewModel.waiting : null
                keyNavigationEnabled: true
                activeFocusOnTab: true
                currentIndex: -1
                ScrollBar.vertical: ScrollBar {
                    policy: waitingList.contentHeight > waitingList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                function openCurrent() {
                    if (currentIndex >= 0)
                        fragment.viewModel.openOrder(fragment.viewModel.waiting.value(currentIndex, "key"))
                }

                delegate: ListRow {
                    required property int index
                    required property string key
                    required property string patientName
                    required property string stepText
                    required property string waitsFor
                    required property int kind
                    objectName: "waitingRow_" + key
                    title: patientName + "  ·  " + waitsFor
                    subtitle: (kind === 0 ? "代办订单" : "问诊订单") + "  " + stepText
                    highlighted: ListView.isCurrentItem && waitingList.activeFocus
                    onClicked: {
                        waitingList.currentIndex = index
                        fragment.viewModel.openOrder(key)
                    }
                }
            }

            EmptyArea {
                anchors.fill: parent
                visible: waitingList.count === 0
                text: fragment.viewModel && fragment.viewModel.waitingKnown ? "暂无待处理的订单" : "订单列表加载后显示"
            }
        }
    }
}
