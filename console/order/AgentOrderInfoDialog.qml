pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The modal dialog of one order (agency or inquiry): an 800 x 600 white box with round
// corners and a shadow, centred, holding the order's pages. A click outside
// (or Escape) dismisses it; the view model closes it with true after an
// accepted change, and the list reloads then.
Popup {
    id: dialog

    required property OrderDetailsViewModel viewModel

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 800
    height: 600
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Item {
        // The shadow: 4 right and 4 down, softened by a few fading rings.
        Repeater {
            model: 5
            Rectangle {
                required property int index
                x: 4 - index * 3
                y: 4 - index * 3
                width: dialog.width + index * 6
                height: dialog.height + index * 6
                radius: 24 + index * 3
                color: "black"
                opacity: 0.07
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "white"
        }
    }

    contentItem: AgentOrderInfoPage {
        viewModel: dialog.viewModel
    }

    onClosed: {
        // Closed by the user: a dismissal, which changes nothing.
        dialog.viewModel.dismiss()
        dialog.destroy()
    }

    Connections {
        target: dialog.viewModel
        function onClosed(accepted) {
            dialog.close()
        }
    }
}
