#include "utility/bitmap/BmpFile.h"

#include "platform/archive/ArchiveFile.h"

#include <QBuffer>
#include <QImageWriter>

bool SaveBmpFile(const QImage& image, const QString& path, QString* problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) {
        if (problem) {
            *problem = writer.errorString();
        }
        return false;
    }
    return platform::writeFileAtomically(path, bytes, problem);
}
