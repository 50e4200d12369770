// Whether the console can hope to open a window, asked before the GUI
// application is made: without a display Qt aborts with a message about
// reinstalling the application, which sends the user the wrong way.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace agent {

// The one line, in Chinese and English, said when there is no display.
QString noDisplayExplanation();

// True when the platform chosen (by -platform or QT_QPA_PLATFORM; Qt's
// default otherwise) needs a display and none is set.
bool displayMissing(const QStringList& arguments, const QProcessEnvironment& environment);

// While it lives, a fatal message (Qt could not start its platform, for
// instance a DISPLAY nobody answers on) prints the explanation and ends the
// program with status 1 instead of aborting.
class PlatformStartGuard {
  public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace agent
