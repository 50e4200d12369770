#include "app/icon_font.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include "logging.h"

namespace agent {
namespace {

// Debian's icon-font package installs the family three times: TrueType, WOFF
// and WOFF2. Given several fonts of one family Qt takes the first it lists,
// here the WOFF2 file, which FreeType unpacks (Brotli) on every start, once
// for the interface and once for the render thread. The system's copies are
// kept out of fontconfig's set before Qt first reads it, so that the copy in
// the resources, which the icons' glyph names were checked against, is used.
constexpr char kRejectSystemIconFonts[] = R"(<?xml version="1.0"?>
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Material Icons</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>)";

void keepSystemIconFontsOut() {
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) return;
    const auto* rules = reinterpret_cast<const FcChar8*>(kRejectSystemIconFonts);
    // Left as it is when the rules do not take: the icons still draw, from
    // whichever copy Qt picks.
    if (FcConfigParseAndLoadFromMemory(config, rules, FcFalse) && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

}  // namespace

void installIconFont() {
    const QString ownCopy = QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");
    // Without a copy of its own the console draws the system's.
    if (!QFile::exists(ownCopy)) {
        qCWarning(lcUi) << "the Material icon font is missing";
        return;
    }
    keepSystemIconFontsOut();
    if (QFontDatabase::addApplicationFont(ownCopy) < 0)
        qCWarning(lcUi) << "the Material icon font could not be read";
}

}  // namespace agent
