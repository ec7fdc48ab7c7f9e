#include "cntcompiler/BrandMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace pellok {
namespace {

const QString kMarkerName = QStringLiteral("Pellok.ini");

QString WithSeparator(QString path) {
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    return path;
}

// Any failure to open, a missing file among them, counts as no marker.
bool MarkerOpens(const QString& folder) {
    QFile marker(QDir(folder).filePath(kMarkerName));
    return marker.open(QIODevice::ReadOnly);
}

}  // namespace

QString UserDataFolder() {
    QString folder = qEnvironmentVariable("VEK_DATA_DIR");
    if (folder.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) {
            base = QDir::homePath() + QStringLiteral("/.local/share");
        }
        folder = WithSeparator(base) + QStringLiteral("Morvalt VEK");
    }
    QDir().mkpath(folder);
    return WithSeparator(folder);
}

bool ProbeBrandMode(const QString& programFolder) {
    return !MarkerOpens(UserDataFolder()) && !MarkerOpens(programFolder);
}

bool BrandModeAtStart(const CompileSettings& settings, const QString& programFolder) {
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return ProbeBrandMode(folder) || settings.brevane;
}

}  // namespace pellok
