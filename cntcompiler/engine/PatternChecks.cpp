#include "cntcompiler/engine/PatternChecks.h"
#include "cntcompiler/engine/OptionColumns.h"

#include <cstdint>
#include <optional>

namespace pellok {
namespace {

constexpr std::uint8_t UserMicroCount = 64;
constexpr std::uint8_t RackingNeedlesMost = 16;
constexpr std::uint8_t RackingPlusMost = 3;
constexpr std::uint8_t JacquardSubKind = 20;
constexpr std::uint8_t JacquardThreeColours = 31;

// The cam settings that the colours of one row ask for.
struct CamUse {
    bool a = false;  // 111, 116, 117
    bool b = false;  // 112, 118, 119
    bool c = false;  // 4, 7, 14
    bool d = false;  // 5, 6, 14
    bool e = false;  // 11, 13
    bool f = false;  // 12, 13

    void Add(std::uint8_t colour) {
        a = a || colour == 111 || colour == 116 || colour == 117;
        b = b || colour == 112 || colour == 118 || colour == 119;
        c = c || colour == 4 || colour == 7 || colour == 14;
        d = d || colour == 5 || colour == 6 || colour == 14;
        e = e || colour == 11 || colour == 13;
        f = f || colour == 12 || colour == 13;
    }

    bool Conflicts() const { return ((e || c) && b) || ((f || d) && a) || (e && c) || (f && d); }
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
    const std::uint32_t width = m_lookups.State().usedWidth;
    RowNumbers numbers(m_lookups);
    for (int row = 0; row < RowCount(); ++row) {
        const int shownRow = numbers.Shown(row);
        CamUse use;
        for (std::uint32_t needle = 0; needle < width; ++needle) {
            use.Add(knit->Pixel(needle, static_cast<std::uint32_t>(row)));
            if (use.Conflicts()) {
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
