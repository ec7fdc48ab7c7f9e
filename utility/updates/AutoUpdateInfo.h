#pragma once

#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <QString>

#include <vector>

namespace handykit {

// A file the updater staged but could not put in place: the editor copies it
// over its target at its next start.
struct PendingReplacement {
    QString staged;  // full path of the new file in the download folder
    QString target;  // full path of the installed file

    bool operator==(const PendingReplacement&) const = default;
};

using PendingReplacements = std::vector<PendingReplacement>;

// The updater's hand-back file: a count, then each pair's staged and target
// path in the archive's wide-string form.
inline constexpr char16_t kAutoUpdateInfoName[] = u"AUTOUPDATE.INFO";
// A list names a few dozen program files; a longer one is no list of ours.
inline constexpr qint64 kMaxAutoUpdateInfoBytes = 1 << 20;

VEK_EXPORT void WriteAutoUpdateInfo(platform::ArchiveWriter& archive,
                                    const PendingReplacements& pending);
// Throws platform::ArchiveError for a list that ends early or is malformed.
VEK_EXPORT PendingReplacements ReadAutoUpdateInfo(platform::ArchiveReader& archive);

}  // namespace handykit
