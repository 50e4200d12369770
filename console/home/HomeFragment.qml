import QtQuick
import QtQuick.Shapes
import AgentConsole

// The home entry's page: a placeholder figure, a framed cross drawn with a
// stroke of 2. Without a size from outside it is 400 by 400.
Item {
    id: fragment
    required property StaticPageViewModel viewModel

    implicitWidth: 400
    implicitHeight: 400

    // Coordinates sit half the stroke inside, so the frame is not cut.
    Shape {
        objectName: "homePlaceholderFigure"
        anchors.fill: parent
        ShapePath {
            strokeColor: Theme.surfaceVariantText
            strokeWidth: 2
            fillColor: "transparent"
            startX: 1
            startY: 1
            PathLine { x: fragment.width - 1; y: 1 }
            PathLine { x: fragment.width - 1; y: fragment.height - 1 }
            PathLine { x: 1; y: fragment.height - 1 }
            PathLine { x: 1; y: 1 }
            PathLine { x: fragment.width - 1; y: fragment.height - 1 }
            PathMove { x: fragment.width - 1; y: 1 }
            PathLine { x: 1; y: fragment.height - 1 }
        }
    }
}
