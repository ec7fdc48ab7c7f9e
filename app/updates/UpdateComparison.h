#pragma once

#include "app/updates/UpdateFileList.h"

namespace tarvex {

// Whether a file of the list concerns the interface: every file for a Chinese
// interface, every file but the Chinese flat-machine manual "ZdVEK_cn.pdf"
// for any other.
bool IsWantedForLanguage(bool chineseInterface, const QString& fileName);

// What the comparison needs besides the server's list.
struct InstalledFiles {
    std::uint32_t edition = 0;
    bool chineseInterface = false;
    // Main key 61 "UpdatePDF": 0 leaves changed manuals alone.
    int updateManuals = 1;
    QString programFolder;
    QString downloadFolder;
};

// Whether the server's version list `bytes` offers a file that the updater
// would download: a wanted file that differs from an installed one of its
// name and edition in size, digest or version (an install-only file only
// where it is installed, a manual only while manuals are updated), or one
// not installed at all (an install-only one only where the program folder
// has it). Fills both lists as it reads them. Throws ArchiveError on a list
// that ends early.
bool IsUpdateAvailable(const InstalledFiles& installed, QByteArrayView bytes, UpdateFileList& local,
                       UpdateFileList& remote);

}  // namespace tarvex
