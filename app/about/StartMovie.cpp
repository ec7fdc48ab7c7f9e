/*
 * Looks for a start-up movie in the given folder, trying the .mp4 name first and stopping at the
 * first file that exists.
 */
#include "app/about/StartMovie.h"

#include <QDir>
#include <QFileInfo>

namespace tarvex {

bool FindStartMovie(const QString& programFolder, QString& path) {
    for (const QStringView name : {u"zdcnc_cn.mp4", u"zdcnc_cn.swf"}) {
        path = QDir(programFolder).filePath(name.toString());
        if (QFileInfo::exists(path)) {
            return true;
        }
    }
    return false;
}

}  // namespace tarvex
