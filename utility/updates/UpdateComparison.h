#pragma once

#include "platform/support/Export.h"
#include "utility/updates/UpdateFileList.h"

namespace handykit {

// Whether a file of the list concerns the interface: every file for a Chinese
// interface, every file but the Chinese flat-machine manual "ZdVEK_cn.pdf"
// for any other.
VEK_EXPORT bool IsWantedForLanguage(bool chineseInterface, const QString& fileName);

// What the comparison needs besides the server's list.
struct InstalledFiles {
    std::uint32_t edition = 0;
    bool chineseInterface = false;
    // Main key 61 "UpdatePDF": 0 leaves changed manuals alone.
    int updateManuals = 1;
    QString programFolder;
    QString downloadFolder;
};

// Whether the updater downloads `offered`: a wanted file that differs from an
// installed one of its name and edition in size, digest or version (an
// install-only file only where it is installed, a manual only while manuals
// are updated), or one not installed at all (an install-only one only where
// the program folder has it).
VEK_EXPORT bool IsWantedEntry(const InstalledFiles& installed, const UpdateFileTag& offered,
                              const UpdateFileList& local);
// The entries of `remote` that the updater downloads, in list order.
VEK_EXPORT UpdateFileList WantedEntries(const InstalledFiles& installed,
                                        const UpdateFileList& local, const UpdateFileList& remote);

// Whether the server's version list `bytes` offers an entry that the updater
// downloads. Fills both lists as it reads them. Throws ArchiveError on a list
// that ends early.
VEK_EXPORT bool IsUpdateAvailable(const InstalledFiles& installed, QByteArrayView bytes,
                                  UpdateFileList& local, UpdateFileList& remote);

}  // namespace handykit
