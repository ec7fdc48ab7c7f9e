#pragma once

#include "platform/archive/ValuePairs.h"

#include <QString>

#include <optional>

namespace platform {
class ArchiveWriter;
}

namespace velmar {

// Export and import of compile options through .COP files that the user
// chooses, starting in the folder of the last one (Main string COPPath).
// `rememberedPath` is the file last chosen, proposed again next time.

// Writes the pair list into the file chosen; false when nothing was written
// (a cancelled dialog, or the user has been told why).
bool ExportCompileOptions(QString& rememberedPath, const platform::ArchiveWriter& pairList);

// The pairs of the file chosen; nothing when none were read. A file of
// another version or with no pairs is passed over quietly; a file that
// cannot be opened, or is shorter than it says or broken, is named to the
// user.
std::optional<platform::ValuePairs> ImportCompileOptions(QString& rememberedPath);

}  // namespace velmar
