pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A tab of a TabBar, pressable through the accessibility interface (the
// toolkit's own press action does nothing) and with a focus ring that can
// be seen.
TabButton {
    id: tab

    Accessible.name: text
    Accessible.onPressAction: {
        if (tab.enabled)
            tab.clicked()
    }
    // A press through the accessibility interface must also select the tab,
    // as a click does.
    onClicked: {
        if (TabBar.tabBar)
            TabBar.tabBar.currentIndex = TabBar.index
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing {}
}
