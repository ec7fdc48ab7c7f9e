#pragma once

#include "cntformat/SideFiles.h"

#include <QString>

#include <optional>
#include <vector>

// The page cycles of a CNT file, kept in the PRM file beside it, as the
// Cycle command reads, checks and saves them.
namespace velmar {

// The PRM file beside the CNT file `cntPath`: the same path with ".PRM" in
// place of its ".CNT" (in any case). None for a path of 4 characters or
// fewer or without that ending.
std::optional<QString> PrmPathOf(const QString& cntPath);

// Every 8-byte record of the PRM file `path`; none when it cannot be read.
std::optional<std::vector<cntfile::tagPrmData>> ReadPrmRecords(const QString& path);

// Rewrites the PRM file `path` with `records` through a temporary file
// renamed over it. False, with the reason in `problem` and the file as it
// was, when it cannot be written.
bool SavePrmRecords(const QString& path, const std::vector<cntfile::tagPrmData>& records,
                    QString& problem);

// A cycle of a file of `pageCount` pages starts on an odd page and ends on a
// later, even one that the file has.
bool IsValidCycle(int startPage, int endPage, int pageCount);

}  // namespace velmar
