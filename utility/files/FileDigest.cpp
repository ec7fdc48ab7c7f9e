/*
 * Computes a file's MD5 digest block by block, so a large file is never held in memory whole. The
 * outputs are set only after the last block, which leaves them untouched on failure.
 */
#include "utility/files/FileDigest.h"

#include "platform/presenter/MessagePresenter.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace handykit {

namespace {

constexpr qint64 BlockSize = 64 * 1024;

void reportReadError(const QFile& file) {
    // Handykit stands below the language dictionary, so the text goes out as
    // written.
    platform::MessageBox box;
    box.text = QStringLiteral("The file %1 could not be read (%2).")
                   .arg(file.fileName(), file.errorString());
    box.icon = platform::BoxIcon::Warning;
    platform::presentMessage(box);
}

}  // namespace

bool GetMD5(const QString& file, std::uint32_t& length, QString& digest) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Measured once: bytes appended during the reading are neither hashed nor counted in the
    // length.
    const qint64 size = input.size();
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const qint64 got = input.read(block.data(), std::min(BlockSize, size - done));
        if (got < 0) {
            reportReadError(input);
            return false;
        }
        // The file ended before the measured size; without this return the loop would never
        // finish.
        if (got == 0) {
            return false;
        }
        hash.addData(QByteArrayView(block).first(static_cast<qsizetype>(got)));
        done += got;
    }
    length = static_cast<std::uint32_t>(size);
    digest = QString::fromLatin1(hash.result().toHex().toUpper());
    return true;
}

}  // namespace handykit
