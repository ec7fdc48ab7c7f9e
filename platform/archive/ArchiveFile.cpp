/*
 * Reads whole files into archive readers, and replaces files on disk so that the old content
 * survives a failed save. The saving functions funnel into writeFileAtomicallyWith, which clears
 * leftovers of killed saves, opens a QSaveFile, locks its temporary, lets a callback fill it and
 * commits only if the callback succeeded. For plain bytes the callback is writeAll's loop and
 * flush, and the error text travels back through an optional problem string.
 */
#include "platform/archive/ArchiveFile.h"

#include "platform/archive/SaveTemporaries.h"
#include "platform/support/RegularFile.h"

#include <QSaveFile>

#include <utility>

namespace platform {
namespace {

void tell(QString* problem, const QString& text) {
    if (problem != nullptr) {
        *problem = text;
    }
}

// Writes every byte and flushes.
bool writeAll(QFileDevice& file, QByteArrayView bytes) {
    return writeWhole(file, bytes) && file.flush();
}

}  // namespace

bool writeWhole(QIODevice& device, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = device.write(bytes.data(), bytes.size());
        // Zero counts as a refusal too; otherwise a device that takes nothing would keep this loop
        // running forever.
        if (written <= 0) {
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes) {
    std::variant<QByteArray, RegularFileFault> file = readRegularFile(path, maxBytes);
    QByteArray* data = std::get_if<QByteArray>(&file);
    if (data == nullptr) {
        return std::nullopt;
    }
    return ArchiveReader(std::move(*data));
}

bool writeArchiveFile(const QString& path, const ArchiveWriter& archive) {
    return writeFileAtomically(path, archive.data());
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* problem) {
    // A write that runs out of room shows only in the flush, which writeAll
    // makes; commit() alone would rename the incomplete file over the old one.
    return writeFileAtomicallyWith(
        path,
        [bytes](QFileDevice& file, QString& reason) {
            if (writeAll(file, bytes)) {
                return true;
            }
            reason = file.errorString();
            return false;
        },
        problem);
}

bool writeFileAtomicallyWith(const QString& path, const FileWriting& write, QString* problem) {
    removeStaleSaveTemporaries(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(problem, file.errorString());
        return false;
    }
    // Locked right after opening, since until then another save of the same path can tell this
    // temporary from an abandoned one only by its age.
    holdSaveTemporary(file);
    QString reason;
    if (!write(file, reason)) {
        tell(problem, reason);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        tell(problem, file.errorString());
        return false;
    }
    return true;
}

}  // namespace platform
