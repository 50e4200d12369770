pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts

// The pages of a tabbed page, one per row of `model`, each made the first
// time its tab is shown and kept while its row lives. `tabPage` is the
// Component of a tab's page: it is made with its view model (the row's
// `viewModelRole`) as the required property `viewModel`.
StackLayout {
    id: pages

    property alias model: tabs.model
    property Component tabPage
    property string viewModelRole: "viewModel"
    // The page of the current tab, once made.
    // (A tab's only child is its page.)
    readonly property Item currentPage: {
        const tab = tabs.itemAt(currentIndex)
        return tab && tab.children.length > 0 ? tab.children[0] : null
    }

    Repeater {
        id: tabs
        Item {
            id: tab
            required property int index
            required property var model
            property Item page: null
            readonly property bool current: index === pages.currentIndex

            objectName: "tab" + index
            onCurrentChanged: make()
            Component.onCompleted: make()

            function make() {
                if (!current || page)
                    return
                page = pages.tabPage.createObject(tab, {
                    "viewModel": tab.model[pages.viewModelRole],
                    "width": Qt.binding(() => tab.width),
                    "height": Qt.binding(() => tab.height)
                })
            }
        }
    }
}
