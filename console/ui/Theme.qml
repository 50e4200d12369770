pragma Singleton
import QtQuick

// Colours of the console: a Material 3 scheme derived from a deep purple seed
// (#673AB7), light variant.
QtObject {
    readonly property color seed: "#673AB7"
    readonly property color primary: "#6750A4"
    readonly property color primaryText: "#FFFFFF"
    readonly property color primaryContainer: "#EADDFF"
    readonly property color primaryContainerText: "#21005D"
    readonly property color secondaryContainer: "#E8DEF8"
    readonly property color secondaryContainerText: "#1D192B"
    readonly property color surface: "#FEF7FF"
    readonly property color surfaceVariant: "#E7E0EC"
    // Surface tones for raised containers (sheets, dialogs, menus).
    readonly property color surfaceContainerLow: "#F7F2FA"
    readonly property color surfaceContainer: "#F3EDF7"
    readonly property color surfaceContainerHigh: "#ECE6F0"
    readonly property color surfaceContainerHighest: "#E6E0E9"
    readonly property color surfaceText: "#1D1B20"
    readonly property color surfaceVariantText: "#49454F"
    readonly property color outline: "#79747E"
    readonly property color outlineVariant: "#CAC4D0"
    readonly property color error: "#B3261E"
    readonly property color errorContainer: "#F9DEDC"
    readonly property color scrim: "#52000000"
    readonly property color inverseSurface: "#322F35"
    readonly property color inverseSurfaceText: "#F5EFF7"
    readonly property color background: "#F5F5F5"
    readonly property color divider: "#1F000000"
    // The keyboard's focus mark: the primary colour, over 6:1 on every surface
    // tone above (a visible focus needs at least 3:1 against what is around it).
    readonly property color focusRing: "#6750A4"
    readonly property string iconFont: "Material Icons"
    readonly property int animationMs: 200
}
