#include "cntcompiler/ScreenPresence.h"

#include <QCoreApplication>
#include <QVariant>

namespace pellok {

bool ScreenAvailable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return false;
    }
    // A running widget application says which platform it took; it is asked
    // by its property, since a quiet run has not loaded Qt's GUI library.
    // QT_QPA_PLATFORM may carry options after a colon ("offscreen:fontengine=...").
    const QVariant running = QCoreApplication::instance() != nullptr
                                 ? QCoreApplication::instance()->property("platformName")
                                 : QVariant();
    const QString platform = running.isValid()
                                 ? running.toString()
                                 : qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
    return platform != u"offscreen" && platform != u"minimal";
}

bool ShowsWindows(const CompileSettings& settings) {
    return !settings.quiet && ScreenAvailable();
}

}  // namespace pellok
