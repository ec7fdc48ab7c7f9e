#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/hcd/HcdRead.h"
#include "compiler/hcd/HcdRecords.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <span>

// The header of an HCD file as a summary, and the rewrite of its texts.
namespace compile {

VEK_EXPORT tagHcdSummaryInfo FillHcdSummary(const tagHcdHeader& header);

// Stamps the last write with the local date and time, adds 1 to the
// modification count, writes the non-empty texts into header texts 3, 4 and
// 5 and reseals the header sum and the file sum. False, with the file as it
// was, when the file has no header and file sum or a text has a character
// the code page lacks.
VEK_EXPORT bool ApplyHcdModify(std::span<std::uint8_t> file, const tagHcdModifyInfo& modify);

enum class HcdModifyStatus { Modified, NotReadable, TextNotEncodable, WriteFailed };

// The summary of the file at `path`; the open status says why there is none.
VEK_EXPORT HcdOpenStatus ReadHcdSummary(const QString& path, tagHcdSummaryInfo& summary);

// Opens the file, applies the modification and writes it back over itself;
// a failed write leaves the file as it was.
VEK_EXPORT HcdModifyStatus ModifyHcdFile(const QString& path, const tagHcdModifyInfo& modify);

}  // namespace compile
