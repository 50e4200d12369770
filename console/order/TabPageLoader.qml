pragma ComponentBehavior: Bound
import QtQuick
import AgentConsole

// The page of one order tab while the tab has a view model. The page gets
// its view model once, when it is made: when the tab is left, the view
// model property turns null and the page goes, never seeing a null model.
Loader {
    id: loader

    property ListPageViewModel tabViewModel
    property string pageSource
    // The view model of the page loaded.
    property ListPageViewModel _shown: null

    function _follow() {
        if (loader.tabViewModel && loader.item && loader._shown === loader.tabViewModel)
            return
        loader._shown = loader.tabViewModel
        if (loader.tabViewModel)
            loader.setSource(Qt.resolvedUrl(loader.pageSource), { "viewModel": loader.tabViewModel })
        else
            loader.source = ""
    }

    onTabViewModelChanged: _follow()
    Component.onCompleted: _follow()
}
