#include "utility/files/FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool SaveToFile(const QString& file, QByteArrayView data) {
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (output.write(data.data(), data.size()) != data.size()) {
        output.cancelWriting();
        return false;
    }
    return output.commit();
}

void RemoveFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        return;
    }
    QFile::setPermissions(file, info.permissions() | QFileDevice::WriteOwner);
    QFile::remove(file);
}
