#pragma once

#include <QString>

namespace tarvex {

// The start-up movie of `programFolder`: "zdcnc_cn.mp4", else "zdcnc_cn.swf"
// (the same for every language). True with `path` set when one is there;
// false with `path` naming the last file looked for.
bool FindStartMovie(const QString& programFolder, QString& path);

}  // namespace tarvex
