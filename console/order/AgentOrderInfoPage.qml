pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole
// The popup type every style's popups derive from, for casts of made ones.
import QtQuick.Templates as T

// The pages of an order (agency or inquiry) side by side, one at a time. They turn by
// dragging (mouse, touch, or a touchpad's sideways scroll), with the arrow
// and Page Up/Down keys, and with the buttons at the bottom.
Item {
    id: info

    required property OrderDetailsViewModel viewModel

    focus: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Right || event.key === Qt.Key_PageDown) {
            info.viewModel.nextPage()
            event.accepted = true
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_PageUp) {
            info.viewModel.previousPage()
            event.accepted = true
        }
    }

    // A touchpad's sideways scroll turns one page per gesture; the list
    // drags its pages itself. Below the pages, so that they have the events
    // first.
    SidewaysTurns {
        anchors.fill: pages
        drags: false
        onTurned: step => step > 0 ? info.viewModel.nextPage() : info.viewModel.previousPage()
    }

    ListView {
        id: pages
        objectName: "orderPages"
        anchors.fill: parent
        anchors.bottomMargin: pager.height
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: info.viewModel.pages
        // Follows the view model both ways; a drag sets currentIndex itself,
        // so this is no binding. It opens at the view model's page (the one
        // an order waits at, for one), shown at once: the view's own first
        // index is not passed back.
        property bool following: false
        Component.onCompleted: {
            currentIndex = info.viewModel.currentPage
            positionViewAtIndex(currentIndex, ListView.Beginning)
            following = true
        }
        onCurrentIndexChanged: {
            if (following)
                info.viewModel.currentPage = currentIndex
        }

        delegate: OrderSectionPage {
            required property var modelData
            required property int index
            width: pages.width
            height: pages.height
            section: modelData
            viewModel: info.viewModel
        }

        Label {
            objectName: "noOrderPages"
            anchors.centerIn: parent
            visible: pages.count === 0
            text: "该订单尚无可查看的进度"
            color: Theme.surfaceVariantText
        }
    }

    Item {
        id: pager
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 48

        IconButton {
            objectName: "previousPageButton"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_left"
            tooltip: "上一页"
            enabled: info.viewModel.currentPage > 0
            onClicked: info.viewModel.previousPage()
        }
        Label {
            objectName: "pagePosition"
            anchors.centerIn: parent
            text: info.viewModel.pageCount > 0
                  ? (info.viewModel.currentPage + 1) + " / " + info.viewModel.pageCount : ""
            color: Theme.surfaceVariantText
        }
        IconButton {
            objectName: "nextPageButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_right"
            tooltip: "下一页"
            enabled: info.viewModel.currentPage < info.viewModel.pageCount - 1
            onClicked: info.viewModel.nextPage()
        }
    }

    Component {
        id: durationSheet
        AgentInquiryDurationAddon {}
    }
    Component {
        id: trackBackDialog
        TrackBackDialog {}
    }
    Component {
        id: consultTextDialog
        AddConsultDialog {}
    }
    Connections {
        target: info.viewModel
        function onCurrentPageChanged() {
            if (pages.currentIndex !== info.viewModel.currentPage)
                pages.currentIndex = info.viewModel.currentPage
        }
        function onInquiryDurationRequested(sheet) {
            const popup = durationSheet.createObject(info, { "viewModel": sheet }) as T.Popup
            popup.open()
        }
        function onTrackBackRequested(form) {
            const popup = trackBackDialog.createObject(info, { "viewModel": form }) as T.Popup
            popup.open()
        }
        function onConsultTextRequested(form) {
            const popup = consultTextDialog.createObject(info, { "viewModel": form }) as T.Popup
            popup.open()
        }
    }
}
