import QtQuick
import QtQuick.Controls
import AgentConsole

// The page stack of the window. It only follows the C++ navigator.
StackView {
    id: stack
    required property var navigator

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
