pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AgentConsole

// The column captions over the agency order list.
Rectangle {
    implicitHeight: 40
    height: 40
    color: Theme.surfaceContainer

    Row {
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: [{ "text": "就诊人姓名", "width": 100 }, { "text": "所属用户", "width": 100 },
                    { "text": "当前进度", "width": 80 }]
            Label {
                required property var modelData
                width: modelData.width + 16
                leftPadding: 8
                rightPadding: 8
                text: modelData.text
                elide: Text.ElideRight
                font.bold: true
                color: Theme.surfaceText
            }
        }
    }
}
