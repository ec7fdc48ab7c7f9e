#pragma once

#include "app/updates/UpdaterStart.h"

#include <QUrl>

#include <functional>

namespace tarvex {

// What the editor hands to the desktop: files, folders and web addresses to
// open with the programs the desktop chooses, and programs to start without
// waiting for them. Tests put recorders in their place.
struct DesktopLaunch {
    std::function<bool(const QUrl& url)> openUrl;
    std::function<bool(const ProgramStart& start)> startDetached;

    // The desktop's own.
    static DesktopLaunch System();
};

}  // namespace tarvex
