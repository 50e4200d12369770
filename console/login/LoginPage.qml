import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import AgentConsole

// The sign-in card: user name and password, or after the back end asked for
// it, the initial and the new password. The view model decides what the
// bottom of the card shows.
Page {
    id: page
    required property LoginViewModel viewModel

    Accessible.name: viewModel.title

    background: Rectangle {
        color: Theme.background
    }

    // The user name takes the keyboard when the page shows, the console's
    // first screen included (once the page is made, so the window has it).
    Timer {
        running: true
        interval: 0
        onTriggered: userNameField.forceActiveFocus()
    }

    Rectangle {
        id: card
        objectName: "loginCard"
        anchors.centerIn: parent
        width: 400
        height: 600
        radius: 12
        color: "white"
        border.color: Theme.outlineVariant

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 32
            spacing: 16

            Label {
                objectName: "loginTitle"
                text: page.viewModel.title
                font.pixelSize: 32
                color: Theme.surfaceText
                Layout.bottomMargin: 16
            }

            // Why the last session ended, when it was not the user's choice.
            Label {
                objectName: "signOutNotice"
                visible: text.length > 0
                text: page.viewModel.signOutNotice
                color: Theme.error
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            OutlinedField {
                id: userNameField
                objectName: "userNameField"
                label: "用户名*"
                maximumLength: FieldLimits.accountName
                showCounter: false
                text: page.viewModel.userName
                onEdited: text => page.viewModel.userName = text
                onAccepted: passwordField.forceActiveFocus()
                Layout.fillWidth: true
                focus: true
            }

            OutlinedField {
                id: passwordField
                objectName: "passwordField"
                visible: !page.viewModel.activationMode
                label: "密码*"
                masked: true
                maximumLength: FieldLimits.password
                showCounter: false
                text: page.viewModel.password
                onEdited: text => page.viewModel.password = text
                onAccepted: page.viewModel.proceed()
                Layout.fillWidth: true
            }

            // The activation fields are made only when the back end asks for
            // them: the sign-in card is the console's first screen.
            // A component a Loader makes sees this file's ids; qmllint knows it
            // only under "pragma ComponentBehavior: Bound", which Qt 6.4's Loader
            // cannot load.
            // qmllint disable unqualified
            Loader {
                active: page.viewModel.activationMode
                visible: active
                Layout.fillWidth: true
                sourceComponent: OutlinedField {
                    objectName: "initialPasswordField"
                    label: "初始密码*"
                    masked: true
                    maximumLength: FieldLimits.password
                    showCounter: false
                    text: page.viewModel.password
                    onEdited: text => page.viewModel.password = text
                }
            }

            Loader {
                active: page.viewModel.activationMode
                visible: active
                Layout.fillWidth: true
                sourceComponent: OutlinedField {
                    objectName: "newPasswordField"
                    label: "新密码*"
                    masked: true
                    maximumLength: FieldLimits.password
                    showCounter: false
                    maskToggle: false
                    hint: "至少8个字符，不要用常见密码"
                    text: page.viewModel.newPassword
                    onEdited: text => page.viewModel.newPassword = text
                    onAccepted: newPasswordAgain.item.focusEditor()
                }
            }

            Loader {
                id: newPasswordAgain
                active: page.viewModel.activationMode
                visible: active
                Layout.fillWidth: true
                sourceComponent: OutlinedField {
                    objectName: "newPasswordAgainField"
                    label: "确认新密码*"
                    masked: true
                    maximumLength: FieldLimits.password
                    showCounter: false
                    maskToggle: false
                    text: page.viewModel.newPasswordAgain
                    onEdited: text => page.viewModel.newPasswordAgain = text
                    onAccepted: page.viewModel.proceed()
                }
            }
            // qmllint enable unqualified

            Item {
                Layout.fillHeight: true
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 48

                TextButton {
                    objectName: "continueButton"
                    anchors.fill: parent
                    visible: page.viewModel.action === LoginViewModel.Continue
                    text: "继续"
                    highlighted: true
                    // Flat: the style's shadow is a layer of its own, drawn
                    // offscreen and then composed, which the console's first
                    // frame waited for (nor does it draw on the software renderer).
                    Material.elevation: 0
                    font.pixelSize: 16
                    onClicked: page.viewModel.proceed()
                }
                BusyIndicator {
                    objectName: "loginProgress"
                    anchors.centerIn: parent
                    Accessible.role: Accessible.Indicator
                    Accessible.name: "正在登录"
                    Accessible.ignored: !visible
                    visible: page.viewModel.action === LoginViewModel.Progress
                    running: visible
                }
            }
        }
    }
}
