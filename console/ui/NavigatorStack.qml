pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The page stack of the window. It only follows the C++ navigator.
//
// The page on top takes the keyboard when it comes up (its own first field
// may take it from there), so that its keys work at once. Escape and
// Alt+Left leave a page that can be left: one that has a leave() function.
StackView {
    id: stack
    required property AppNavigator navigator

    onCurrentItemChanged: {
        if (currentItem)
            currentItem.forceActiveFocus()
    }
    Keys.onPressed: event => {
        const back = event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier
            || event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier
            || event.key === Qt.Key_Back
        if (back && currentItem && typeof currentItem.leave === "function") {
            currentItem.leave()
            event.accepted = true
        }
    }

    function propertiesFor(viewModel) {
        return viewModel ? { "viewModel": viewModel } : {}
    }

    Connections {
        target: stack.navigator
        function onPushed(source, viewModel) {
            stack.navigator.pageShown(viewModel, stack.push(source, stack.propertiesFor(viewModel)))
        }
        function onReplaced(source, viewModel) {
            stack.navigator.pageShown(viewModel, stack.replace(source, stack.propertiesFor(viewModel)))
        }
        function onPopped() {
            stack.pop()
        }
    }
}
