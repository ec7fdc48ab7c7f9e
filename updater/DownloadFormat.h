#pragma once

#include "updater/DownloadFileInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zdupdate {

// "1.5 KB", "1023.9 KB", "1.0 MB", "1023 B": the tenth is cut, not rounded.
QString FormatByteSize(std::uint32_t n);
// "hh:mm:ss".
QString FormatSeconds(std::uint32_t s);

// The texts of a grid row from its record; an empty optional leaves the cell
// as it was. The status is the base text, translated by the grid.
struct DownloadRowTexts {
    QString size;
    QString done;
    QString status;
    std::optional<QString> currentSpeed;
    std::optional<QString> averageSpeed;
    QString restTime;
    QString usedTime;
    std::optional<int> progress;
};

DownloadRowTexts FormatDownloadRow(const DownloadFileInfo& rec);

}  // namespace zdupdate
