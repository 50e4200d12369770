pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AgentConsole

// The home entry's page: the dashboard. Cards with the counts, each opening
// its page, then the running orders that wait for the staff; a row opens its
// order (click, or arrows, Home, End and Enter).
Item {
    id: fragment
    required property DashboardViewModel viewModel

    // A page like the others for assistive technology, named by its rail
    // entry (its heading names the cards below it).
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

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: fragment.viewModel ? fragment.viewModel.heading : ""
                font.pixelSize: 22
                color: Theme.surfaceText
                Layout.fillWidth: true
            }
            TextButton {
                objectName: "dashboardRetry"
                visible: fragment.viewModel ? fragment.viewModel.retryOffered : false
                text: fragment.viewModel ? fragment.viewModel.retryText : ""
                onClicked: fragment.viewModel.reload()
            }
        }

        Flow {
            id: tileFlow
            objectName: "dashboardTiles"
            Layout.fillWidth: true
            spacing: 12
            // All six in one row where they fit at 150 wide, else as many
            // as fit.
            readonly property int tileWidth: Math.max(150, Math.floor((width - 5 * spacing) / 6))

            // Six fixed cards, not data rows; each is a list item that a
            // click, Enter, Space or its press action opens.
            Repeater {
                model: fragment.viewModel ? fragment.viewModel.tiles : null
                PressableDelegate {
                    id: tile
                    required property string key
                    required property string label
                    required property string value
                    required property bool known
                    required property string note
                    required property string accessibleName
                    objectName: "dashboardTile_" + key
                    width: tileFlow.tileWidth
                    height: 92
                    padding: 12
                    Accessible.name: accessibleName
                    Accessible.description: note
                    onClicked: fragment.viewModel.openTile(key)

                    background: Rectangle {
                        radius: 12
                        color: tile.down ? Theme.surfaceContainerHighest
                                         : tile.hovered ? Theme.surfaceContainerHigh : Theme.surfaceContainer
                    }
                    contentItem: Column {
                        spacing: 4
                        Label {
                            objectName: "tileValue"
                            text: tile.value
                            font.pixelSize: 28
                            color: tile.known ? Theme.primary : Theme.outline
                        }
                        Label {
                            text: tile.label
                            color: Theme.surfaceVariantText
                            width: parent.width
                            elide: Text.ElideRight
                        }
                    }
                    ToolTip.visible: tile.note.length > 0 && tile.hovered
                    ToolTip.text: tile.note
                }
            }
        }

        Label {
            objectName: "dashboardWaitingTitle"
            text: fragment.viewModel ? fragment.viewModel.waitingTitle : ""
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
                Accessible.role: Accessible.List
                Accessible.name: fragment.viewModel ? fragment.viewModel.waitingTitle : ""
                ScrollBar.vertical: ScrollBar {
                    policy: waitingList.contentHeight > waitingList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                // Home and End reach the first and the last (the newest) order.
                Keys.onPressed: event => {
                    if (count > 0 && (event.key === Qt.Key_Home || event.key === Qt.Key_End)) {
                        currentIndex = event.key === Qt.Key_Home ? 0 : count - 1
                        event.accepted = true
                    }
                }
                function openCurrent() {
                    if (currentIndex >= 0)
                        fragment.viewModel.openOrder(fragment.viewModel.waiting.value(currentIndex, "key"))
                }

                delegate: ListRow {
                    required property int index
                    required property string key
                    // The row's own title and subtitle, from the model's roles.
                    required title
                    required subtitle
                    objectName: "waitingRow_" + key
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
                text: fragment.viewModel ? fragment.viewModel.waitingEmptyText : ""
            }
        }
    }
}
