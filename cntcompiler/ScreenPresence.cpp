#include "cntcompiler/ScreenPresence.h"

#include <QGuiApplication>

namespace pellok {

bool ScreenAvailable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return false;
    }
    // QT_QPA_PLATFORM may carry options after a colon ("offscreen:fontengine=...").
    const QString platform = qGuiApp != nullptr
                                 ? QGuiApplication::platformName()
                                 : qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
    return platform != u"offscreen" && platform != u"minimal";
}

bool ShowsWindows(const CompileSettings& settings) {
    return !settings.quiet && ScreenAvailable();
}

}  // namespace pellok
