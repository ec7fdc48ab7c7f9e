#include "cntcompiler/engine/PatternChecks.h"

#include "cntcompiler/engine/NeedleRow.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace pellok {
namespace {

constexpr std::uint8_t UserMicroCount = 64;
constexpr std::uint8_t RackingNeedlesMost = 16;
constexpr std::uint8_t RackingPlusMost = 3;
constexpr std::uint8_t JacquardSubKind = 20;
constexpr std::uint8_t JacquardThreeColours = 31;

// The cam settings that the colours of one row ask for, one bit each:
// A 111, 116, 117; B 112, 118, 119; C 4, 7, 14; D 5, 6, 14; E 11, 13; F 12, 13.
enum CamGroup : std::uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32 };

// Asked for every pixel of the pattern: a table rather than comparisons.
constexpr std::array<std::uint8_t, 256> CamGroups = [] {
    std::array<std::uint8_t, 256> groups{};
    const auto add = [&](std::initializer_list<std::uint8_t> colours, CamGroup group) {
        for (const std::uint8_t colour : colours) {
            groups[colour] = static_cast<std::uint8_t>(groups[colour] | group);
        }
    };
    add({111, 116, 117}, A);
    add({112, 118, 119}, B);
    add({4, 7, 14}, C);
    add({5, 6, 14}, D);
    add({11, 13}, E);
    add({12, 13}, F);
    return groups;
}();

struct CamUse {
    std::uint8_t groups = 0;

    // Whether the colour asks for a group the row did not use yet.
    bool Add(std::uint8_t colour) {
        const auto before = groups;
        groups = static_cast<std::uint8_t>(groups | CamGroups[colour]);
        return groups != before;
    }

    bool Conflicts() const {
        const auto has = [this](std::uint8_t group) { return (groups & group) != 0; };
        return (has(E | C) && has(B)) || (has(F | D) && has(A)) || (has(E) && has(C)) ||
               (has(F) && has(D));
    }
};

}  // namespace

// Row numbers as the user sees them: from 1, and with EXP leaving out the
// rows marked in option column 6 up to and including the row itself.
class PatternChecks::RowNumbers {
public:
    explicit RowNumbers(const OptionLookups& lookups) : m_lookups(lookups) {}

    int Shown(int row) {
        if (m_lookups.State().settings.exp && m_lookups.Pixel(optioncolumn::RowMark, row) != 0) {
            ++m_marked;
        }
        return row - m_marked + 1;
    }

private:
    const OptionLookups& m_lookups;
    int m_marked = 0;
};

PatternChecks::PatternChecks(const OptionLookups& lookups, const ProgramMessages& messages)
    : m_lookups(lookups), m_messages(messages) {}

bool PatternChecks::CheckCamConflicts() const {
    const PackedBitmap* knit = m_lookups.State().knitBitmap;
    if (knit == nullptr) {
        return true;
    }
    const std::size_t width = m_lookups.State().usedWidth;
    RowNumbers numbers(m_lookups);
    std::span<const std::uint8_t> before;  // the row before, which passed
    for (int row = 0; row < RowCount(); ++row) {
        const int shownRow = numbers.Shown(row);
        const auto pixels = knit->Row(static_cast<std::uint32_t>(row));
        const auto used = pixels.first(std::min(width, pixels.size()));
        // Rows of plain knitting repeat the row before: comparing them costs
        // less than walking the row's runs again.
        if (std::ranges::equal(used, before)) {
            continue;
        }
        before = used;
        CamUse use;
        // Only a cam group new to the row can make a conflict, and the
        // needles of a run after its first bring none.
        for (std::size_t needle = 0; needle < used.size();
             needle = platform::runEnd(used, needle)) {
            if (use.Add(used[needle]) && use.Conflicts()) {
                m_messages.Show("%d行,%d列三角错误...", "(%d row,%d col) triangle error...",
                                {shownRow, static_cast<int>(needle) + 1});
                return false;
            }
        }
    }
    return true;
}

bool PatternChecks::CheckOptionColumns() const {
    RowNumbers numbers(m_lookups);
    for (int row = 0; row < RowCount(); ++row) {
        const int shownRow = numbers.Shown(row);
        if (const auto fault = OptionFault(row)) {
            m_messages.Show(*fault, {shownRow});
            return false;
        }
    }
    return true;
}

std::optional<MessagePair> PatternChecks::OptionFault(int row) const {
    const auto value = [this, row](int column) { return m_lookups.Pixel(column, row); };
    const std::uint8_t needles = value(optioncolumn::RackingNeedles);
    if (value(optioncolumn::UserMicro) > UserMicroCount) {
        return MessagePair{"(%d行)使用者巨集功能线错误...", "(%d row) uwd error..."};
    }
    if (value(optioncolumn::RackingDirection) > 1) {
        return MessagePair{"(%d行)摇床方向功能线错误...", "(%d row) rocking direction error..."};
    }
    if (needles > RackingNeedlesMost && needles != optioncolumn::RackingNeedlesNone) {
        return MessagePair{"(%d行)摇床针数功能线错误...", "(%d row) rocking needles error..."};
    }
    if (value(optioncolumn::RackingPlus) > RackingPlusMost) {
        return MessagePair{"(%d行)摇床位功能线错误...", "(%d row) rocking plus error..."};
    }
    if (value(optioncolumn::SubKind) == JacquardSubKind &&
        value(optioncolumn::KnitMode) != JacquardThreeColours) {
        return MessagePair{"(%d行)提花功能线错误...", "(%d row) knit mode error..."};
    }
    return std::nullopt;
}

int PatternChecks::RowCount() const {
    const PackedBitmap* knit = m_lookups.State().knitBitmap;
    return knit == nullptr ? 0 : static_cast<int>(knit->Height());
}

}  // namespace pellok
