/*
 * Ties both hand-offs to Qt calls that report whether the launch succeeded, not how the opened
 * program ended.
 */
#include "app/help/DesktopLaunch.h"

#include <QDesktopServices>
#include <QProcess>

namespace tarvex {

DesktopLaunch DesktopLaunch::System() {
    return {.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); },
            .startDetached =
                [](const ProgramStart& start) {
                    return QProcess::startDetached(start.program, start.arguments);
                }};
}

}  // namespace tarvex
