#pragma once

#include "utility/updates/UpdateFileList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zdupdate {

inline constexpr char16_t kStatusDownloading[] = u"Downloading...";
inline constexpr char16_t kStatusComplete[] = u"Complete";
inline constexpr char16_t kStatusFailure[] = u"Failure";

// One download of the update run: the version list (no name) or one file's
// cabinet, with what the grid shows of it. Ticks are milliseconds of one
// steady clock.
struct DownloadFileInfo : handykit::UpdateFileTag {
    QString strUrl;
    std::uint32_t dwStartTick = 0;
    std::uint32_t dwLastTick = 0;
    std::uint32_t dwLastSpan = 0;   // between the last two progress reports
    std::uint32_t dwLastBytes = 0;  // received between the last two reports
    bool bQueued = false;
    bool bFinished = false;
    QByteArray pData;
    std::uint32_t dwTotal = 0;
    std::uint32_t dwDone = 0;
    QString strStatus = QString::fromUtf16(kStatusDownloading);
    int nTries = 0;
};

}  // namespace zdupdate
