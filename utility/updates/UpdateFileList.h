#pragma once

#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace handykit {

// One file of a version list.
struct UpdateFileTag {
    QString name = {};       // without folder
    std::uint32_t size = 0;  // the low 32 bits of the file's size
    QString md5 = {};        // 32 hexadecimal digits
    std::uint32_t reserved1 = 0;
    QString version = {};  // "1" for a file without a version
    // Non-zero: the file is updated only where it is installed already.
    std::uint32_t installOnly = 0;
    std::uint32_t edition = 0;
    std::uint32_t reserved2 = 0;

    bool operator==(const UpdateFileTag&) const = default;
};

using UpdateFileList = std::vector<UpdateFileTag>;

// The only version of the list format.
inline constexpr std::uint32_t kFileListVersion = 256;
// The largest version list read, from the server or from the disk.
inline constexpr qint64 kMaxFileListBytes = 16 * 1024 * 1024;

// A version list: the list version, a title, a count, then the records, each
// string in the archive's string form. Records of a program (a name ending in
// ".EXE", or without extension) whose edition is not `edition` are dropped;
// a list of another version adds nothing. Throws ArchiveError on a list that
// ends early.
VEK_EXPORT void ReadFileList(std::uint32_t edition, platform::ArchiveReader& archive,
                             UpdateFileList& list);
VEK_EXPORT void ReadFileListFromBuffer(std::uint32_t edition, QByteArrayView bytes,
                                       UpdateFileList& list);
VEK_EXPORT QByteArray WriteFileList(const QString& title, const UpdateFileList& list);

// What is installed: the updater's saved list "DOWNLOAD.ZD.CAB" of
// `downloadFolder` when there is one (nothing when it cannot be read), else
// the files of `programFolder` that updates replace (by their kinds), each
// with its size, digest and version.
VEK_EXPORT void LoadLocalFileList(std::uint32_t edition, const QString& programFolder,
                                  const QString& downloadFolder, UpdateFileList& list);

// The updater's download folder "DOWNLOAD_8/" in `baseFolder`, made when
// missing.
VEK_EXPORT QString GetDownloadFolder(const QString& baseFolder);

}  // namespace handykit
