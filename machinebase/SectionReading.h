#pragma once

#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

// Reading the tagged sections of a pattern document: a section that is not
// as it must be is logged under its reader's source name and line and ends
// the loading as an invalid file.
namespace stitchbed {

[[noreturn]] VEK_EXPORT void failSectionRead(const QString& source, int line, const QString& text);
// The next string must be `tag`, compared with case.
VEK_EXPORT void expectSectionTag(platform::ArchiveReader& archive, const QString& tag,
                                 const QString& source, int line, const QString& error);
// A count that may not be negative.
VEK_EXPORT std::int32_t readSectionCount(platform::ArchiveReader& archive, const QString& source,
                                         int line, const QString& error);

}  // namespace stitchbed
