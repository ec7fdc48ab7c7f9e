#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>

namespace platform {

class ArchiveReader;
class ArchiveWriter;

// Settings travel in files as a list of pairs in the archive: a name (the
// string record) and a 32-bit signed value, the list ended by the empty name
// with the value -1.
using ValuePairs = std::map<QString, std::int32_t>;

VEK_EXPORT void writeValuePair(ArchiveWriter& archive, QStringView name, std::int32_t value);
VEK_EXPORT void writeEndPair(ArchiveWriter& archive);

// The pairs up to the end pair; a later pair of a name replaces an earlier
// one. Throws ArchiveError when the list ends before its end pair.
VEK_EXPORT ValuePairs readValuePairs(ArchiveReader& archive);

}  // namespace platform
