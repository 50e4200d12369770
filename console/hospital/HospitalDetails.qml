import QtQuick
import QtQuick.Controls
import AgentConsole

// Placeholder until this page is built.
Page {
    property QtObject viewModel: null
    Label {
        anchors.centerIn: parent
        text: "HospitalDetails"
    }
}
