/*
 * Tells which needles have a problem and puts it into words. FirstConflictText walks the lines in
 * order, asks HasProblem for each needle and lets ConflictText word the first hit; the search ends
 * there, so later conflicts are not reported.
 */
#include "flatmachine/simulation/SimulateConflicts.h"

#include "language/LanguageHelper.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace velmar {

// The two kinds are kept apart: with `conflicts` set, a needle that is only suspicious does not
// count.
bool HasProblem(const tagSimulateNeedle& needle, bool conflicts) {
    if (!conflicts) {
        return needle.TestAnyFlag({FlagSuspiciousFront, FlagSuspiciousBack});
    }
    return needle.TestAnyFlag({FlagYarnConflictFront, FlagYarnConflictBack, FlagBadPin,
                               FlagBadPinOnOldLoop, FlagTransferConflictFront,
                               FlagTransferConflictBack, FlagAllKnitConflictFront,
                               FlagAllKnitConflictBack, FlagFall});
}

// Of the conflicts of both beds, the last in this order names the needle's.
QString ConflictText(const tagSimulateNeedle& needle) {
    struct Conflict {
        int front, back;
        const char16_t* text;
    };
    static constexpr std::array<Conflict, 6> kConflicts{{
        {FlagSuspiciousFront, FlagSuspiciousBack, u"some knit is suspicious"},
        {FlagYarnConflictFront, FlagYarnConflictBack, u"yarn conflict"},
        {FlagBadPin, FlagBadPinOnOldLoop, u"bad pin conflict"},
        {FlagTransferConflictFront, FlagTransferConflictBack, u"transfer conflict"},
        {FlagAllKnitConflictFront, FlagAllKnitConflictBack, u"all knit conflict"},
        {FlagFall, FlagFall, u"fall"},
    }};
    const char16_t* text = nullptr;
    for (const Conflict& conflict : kConflicts) {
        if (needle.TestFlag(conflict.front) || needle.TestFlag(conflict.back)) {
            // No break here, so a later entry replaces an earlier one: a needle with both a yarn
            // conflict and a fall reads "fall", and "suspicious" remains only when nothing else is
            // set.
            text = conflict.text;
        }
    }
    return text != nullptr ? Translated(text) : QString();
}

std::optional<QString> FirstConflictText(std::span<const tagSimulateKnitLine> lines) {
    for (const tagSimulateKnitLine& line : lines) {
        const std::vector<tagSimulateNeedle> needles = line.Needles();
        // Each flag HasProblem tests here also has an entry in kConflicts, so the needle found
        // gets a text that was chosen from the table.
        const auto needle = std::ranges::find_if(
            needles, [](const tagSimulateNeedle& n) { return HasProblem(n, true); });
        if (needle != needles.end()) {
            return CLanguageHelper::GetLangString(u"Row %1, needle %2: %3"_qs)
                .arg(line.Row)
                .arg(ShownNeedle(static_cast<int>(needle - needles.begin())))
                .arg(ConflictText(*needle));
        }
    }
    return std::nullopt;
}

}  // namespace velmar
