pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// One page of an order's details: a top bar with the page's title and its
// badge or action, and its entries below. The completion page shows its
// text in the middle; an empty page shows nothing but its frame.
Rectangle {
    id: frame

    // A page map of the view model: kind, title, entries, barBadgeText,
    // barBadgeColor, action, actionText, actionIcon, centerText.
    required property var section
    required property OrderDetailsViewModel viewModel

    objectName: "orderSection_" + section.kind
    radius: 24
    color: "white"
    clip: true

    TopBar {
        id: bar
        objectName: "sectionBar"
        width: parent.width
        title: frame.section.title
        background: Item {}

        // The page's one action, placed before its badge.
        TextButton {
            id: actionButton
            objectName: ({ "duration": "addInquiryDurationButton", "trackBack": "addExpressNumberButton",
                           "question": "addQuestionButton", "consultQuestion": "writeQuestionButton",
                           "result": "writeResultButton" })[frame.section.action] || "sectionActionButton"
            visible: frame.section.action.length > 0
            // Its name for assistive technology; the label below shows it.
            text: frame.section.actionText
            flat: true
            onClicked: frame.viewModel.runAction(frame.section.action)
            contentItem: Row {
                spacing: 6
                Text {
                    text: frame.section.actionIcon
                    font.family: Theme.iconFont
                    font.pixelSize: 20
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: actionButton.text
                    color: Theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Badge {
            objectName: "sectionBarBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: frame.section.barBadgeText.length > 0
            text: frame.section.barBadgeText
            color: visible ? frame.section.barBadgeColor : "transparent"
            fontSize: 12
        }
    }

    ListView {
        objectName: "sectionEntries"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: frame.section.entries
        ScrollBar.vertical: ScrollBar {}
        delegate: OrderEntryItem {
            required property var modelData
            width: ListView.view.width
            entry: modelData
            onCopyRequested: number => frame.viewModel.copyOrderNumber(number)
        }
    }

    Label {
        objectName: "sectionCenterText"
        anchors.centerIn: parent
        visible: frame.section.centerText.length > 0
        text: frame.section.centerText
        font.pixelSize: 20
        color: Theme.surfaceText
    }
}
