// The yarn sequence of the n-colour jacquard rows: which colours a row
// knits, and the yarn and system of each, from a yarn page of the
// document's YSY part, walked on from row to row.

#include "compiler/rows/ColorRows.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RowKinds.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace compile {
namespace {

constexpr std::uint32_t kErrorYarnPage = 23;
constexpr std::uint32_t kErrorYarnColor = 25;
constexpr std::uint32_t kErrorKnitMode1 = 43;

constexpr std::size_t kYarnSidesBytes = 128;
constexpr std::size_t kYarnPageBytes = 1024;
constexpr std::size_t kLineBytes = 16;
constexpr std::size_t kGroupBytes = 4;
constexpr std::size_t kGroupsPerLine = kLineBytes / kGroupBytes;
constexpr std::uint8_t kAllColoursMode = 71;
constexpr std::uint8_t kSeparatorColour = 9;
// The row lists and the slot map of a row hold this many colours.
constexpr int kMaxRowColours = 20;
constexpr std::uint8_t kLastYarnPage = 32;
constexpr std::uint8_t kIntarsiaKnitColour = 16;
// Passes that follow or precede another pass of the same row.
constexpr std::uint16_t kLaterPassFollows = 1;
constexpr std::uint16_t kEarlierPassCame = 2;
constexpr std::uint8_t kTieInMode = 1;

// The colour a needle of the separator pass knits, the `count`-th needle of
// the row with an intarsia colour.
std::uint8_t SeparatorColour(std::uint8_t line23, std::uint8_t toggle, std::size_t count,
                             std::size_t needle) {
    const bool onToggle = count % 2 == (toggle == 0 ? 0U : 1U);
    switch (line23) {
        case 2:
            return 14;
        case 3:
            return onToggle ? 4 : 0;
        case 4:
            return onToggle ? 5 : 0;
        case 5:
            return 4;
        case 6:
            return 5;
        default:
            return static_cast<std::uint8_t>(4 + (toggle + needle) % 2);
    }
}

// The loops below take spans, whose bytes the compiler then takes many at a
// time: through members, every byte stored might change what they hold.

// Gives `value` to the needles of `mode2` that have an intarsia colour but no
// weave-mode-2 value.
void GiveMissingMode2(std::span<const std::uint8_t> intarsia, std::uint8_t value,
                      std::span<std::uint8_t> mode2) {
    for (std::size_t needle = 0; needle < mode2.size(); ++needle) {
        const bool missing = intarsia[needle] != 0 && mode2[needle] == 0;
        mode2[needle] = missing ? value : mode2[needle];
    }
}

// The needles of `colour`'s pass, each with its pass colour (kNoColour for
// none), and 0 at the needles of other colours.
void TakeStepNeedles(std::span<const std::uint8_t> intarsia,
                     std::span<const std::uint8_t> passColours, std::uint8_t colour,
                     std::span<std::uint8_t> stepNeedles) {
    // Bitwise selects, which the compiler takes sixteen bytes at a time.
    const std::uint8_t* const intarsiaColours = intarsia.data();
    const std::uint8_t* const pass = passColours.data();
    std::uint8_t* const out = stepNeedles.data();
    for (std::size_t needle = 0; needle < stepNeedles.size(); ++needle) {
        const std::uint8_t passColour = pass[needle];
        out[needle] = AllIf(intarsiaColours[needle] == colour) &
                      (passColour | (AllIf(passColour == 0) & kNoColour));
    }
}

}  // namespace

void ColorRows::CompileRowColors() {
    const int colours = CountRowColors(m_planner.WeaveMode, m_state.m_nRow);
    const std::vector<std::uint8_t> coloursSaved = m_frames.SetAsidePassColors();
    m_stitches.GenerateColumn0Pass(coloursSaved);
    m_nWeaveMode3 = m_state.GetFuncLine(funcline::kWeaveMode3);
    if (m_nWeaveMode3 > kLastYarnPage) {
        throw CCompileException(kErrorYarnPage, {m_state.CurrentUserRow()});
    }
    const bool sameSetUp = m_nWeaveMode3 == m_nPrevWeaveMode3 &&
                           m_planner.WeaveMode == m_nPrevWeaveMode &&
                           m_planner.WeaveMode2 == m_nPrevWeaveMode2;
    if (sameSetUp && !IsTransferWeaveMode(m_planner.WeaveMode)) {
        ++m_nRepeatCount;
    } else {
        ResetYarnSequence();
    }
    ChooseRowColors(colours, sameSetUp);
    m_nPrevWeaveMode = m_planner.WeaveMode;
    m_nPrevWeaveMode2 = m_planner.WeaveMode2;
    m_nPrevWeaveMode3 = m_nWeaveMode3;

    KnitRowColors(colours);
    m_stitches.GenerateColumn3Pass(m_stitches.m_pPassColorsIn, coloursSaved);
    m_stitches.GenerateColumn7Pass(coloursSaved);
    m_frames.ConnectPass(m_planner.m_pPassColors, m_state.IsOptionSet(OptionJacquardConnect));
}

// The row's colours and yarns, taken on from the sequence's index over its
// separators, and the slot each colour keeps among the rows of one set-up.
void ColorRows::ChooseRowColors(int colours, bool sameSetUp) {
    const RowColorLists old = m_RowColors;
    m_RowColors = {};
    const std::size_t count = m_nYarnSequenceCount;
    std::size_t position = m_nYarnSequenceIndex;
    std::size_t skipped = 0;
    while (m_RowColors.count < static_cast<std::size_t>(colours)) {
        const tagYarnArrayEntry& entry = m_YarnSequence[position];
        position = (position + 1) % count;
        if (entry.colour == kSeparatorColour) {
            if (++skipped >= count) {
                throw CCompileException(kErrorYarnColor, {m_state.CurrentUserRow()});
            }
            continue;
        }
        skipped = 0;
        if (entry.colour >= kMaxRowColours) {
            // The slot map holds the colours below 20.
            throw CCompileException(kErrorYarnColor, {m_state.CurrentUserRow()});
        }
        m_RowColors.colours[m_RowColors.count] = entry.colour;
        m_RowColors.yarns[m_RowColors.count] = entry.yarn;
        ++m_RowColors.count;
    }
    const bool wholeSequence = position == m_nYarnSequenceIndex;
    if (sameSetUp && wholeSequence) {
        m_RowColors.colourSlots = old.colourSlots;
        return;
    }
    const auto oldSlotOfYarn = [&](std::uint8_t yarn) -> std::optional<std::uint8_t> {
        for (std::size_t index = 0; index < old.count; ++index) {
            if (old.yarns[index] == yarn) {
                return old.colourSlots[old.colours[index]];
            }
        }
        return std::nullopt;
    };
    const bool keepsSlots =
        sameSetUp && m_planner.WeaveMode2 != 6 && m_planner.WeaveMode2 != 106 &&
        std::all_of(m_RowColors.yarns.begin(), m_RowColors.yarns.begin() + m_RowColors.count,
                    [&](std::uint8_t yarn) { return oldSlotOfYarn(yarn).has_value(); });
    for (std::size_t index = 0; index < m_RowColors.count; ++index) {
        m_RowColors.colourSlots[m_RowColors.colours[index]] =
            keepsSlots ? *oldSlotOfYarn(m_RowColors.yarns[index])
                       : static_cast<std::uint8_t>(index);
    }
}

// One pass a colour from the sequence's index on, with a separator pass for
// each separator entry when function line 23 asks for one.
void ColorRows::KnitRowColors(int colours) {
    const std::uint8_t separatorMode = m_state.GetFuncLine(funcline::kBackingMode);
    const std::size_t needles = m_state.m_nWidth;
    std::vector<std::uint8_t> tieInMarks(needles, 0);
    std::vector<std::uint8_t> stepNeedles(needles, 0);
    std::vector<std::uint8_t> intarsia(needles, 0);
    std::vector<std::uint8_t> mode2(needles, 0);
    // The row's cells of both canvases; past the cells held they read 0.
    const auto takeRow = [&](const tagDataBufferInfo& canvas, std::vector<std::uint8_t>& into) {
        const std::span<const std::uint8_t> cells = canvas.CellsOfRow(m_state.m_nRow).Held();
        std::copy_n(cells.begin(), std::min(needles, cells.size()), into.begin());
    };
    takeRow(m_state.Slot(IntarsiaImageSlot), intarsia);
    takeRow(m_state.Slot(JacquardImageSlot), mode2);
    if (!IsBackJacquardMode(m_planner.WeaveMode2)) {
        GiveMissingMode2(intarsia, m_planner.WeaveMode2, mode2);
    }
    const tagColorPassRow row{
        .passColors = m_planner.m_pPassColors,
        .intarsiaColors = intarsia,
        .mode2Colors = mode2,
        .tieInMarks = tieInMarks,
        .oneByOne = &m_state.Slot(OneByOneSlot),
        .repeatRows = m_nRepeatCount,
        .colorOrder = m_RowColors.colourSlots,
        .stepColors = std::span<const std::uint8_t>(m_RowColors.colours).first(m_RowColors.count),
    };

    // Made at the first colour pass, for all of them.
    const tagColorPassRowPlans* rowPlans = nullptr;
    int separators = 0;
    const int extra = separatorMode != 0 ? 1 : 0;
    for (int pass = 0; pass < colours + separators + extra; ++pass) {
        std::uint16_t flags = kLaterPassFollows | kEarlierPassCame;
        if (pass == 0) {
            flags &= static_cast<std::uint16_t>(~kEarlierPassCame);
        }
        tagYarnArrayEntry& entry = m_YarnSequence[m_nYarnSequenceIndex];
        m_nYarnSequenceIndex =
            static_cast<std::uint16_t>((m_nYarnSequenceIndex + 1) % m_nYarnSequenceCount);
        if (entry.colour == kSeparatorColour && separatorMode == 0) {
            ++separators;
            continue;
        }
        if (pass + 1 == colours + separators + extra) {
            flags &= static_cast<std::uint16_t>(~kLaterPassFollows);
        }
        if (entry.colour == kSeparatorColour) {
            KnitSeparatorPass(separatorMode, intarsia, entry, flags);
            continue;
        }
        const auto step = static_cast<std::uint32_t>(pass - separators);
        const std::uint8_t colour = m_RowColors.colours[step];
        TakeStepNeedles(intarsia,
                        std::span<const std::uint8_t>(m_planner.m_pPassColors).first(needles),
                        colour, stepNeedles);
        if (!rowPlans) {
            rowPlans = &m_colorPasses.PlanRepeatedColorPassRow(row);
        }
        m_colorPasses.GenerateSystemColorsPass(entry, row, *rowPlans, stepNeedles, step, flags);
    }
    if (m_planner.WeaveMode2 == kTieInMode && platform::anyNonZero(tieInMarks)) {
        m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, tieInMarks, nullptr, nullptr, 0,
                                      0, 0, true, true);
    }
}

// A pass of the separator colours over every needle of the intarsia row;
// function line 23 value 7 knits it twice, the tucks of the beds swapped.
void ColorRows::KnitSeparatorPass(std::uint8_t separatorMode,
                                  std::span<const std::uint8_t> intarsia,
                                  const tagYarnArrayEntry& entry, std::uint16_t flags) {
    constexpr std::uint8_t FrontTuck = 4;
    constexpr std::uint8_t BackTuck = 5;
    m_nSeparatorToggle ^= 1U;
    std::fill(m_frames.m_pPassColorsPre.begin(), m_frames.m_pPassColorsPre.end(), std::uint8_t{0});
    std::size_t count = 0;
    for (std::size_t needle = 0;
         needle < intarsia.size() && needle < m_frames.m_pPassColorsPre.size(); ++needle) {
        if (intarsia[needle] != 0 && intarsia[needle] != kIntarsiaKnitColour) {
            m_frames.m_pPassColorsPre[needle] =
                SeparatorColour(separatorMode, m_nSeparatorToggle, ++count, needle);
        }
    }
    const auto knit = [&] {
        m_stitches.GenerateStitchPass(m_stitches.m_pPassColorsIn, m_frames.m_pPassColorsPre,
                                      nullptr, &entry, 1, flags, 0, true, true);
    };
    knit();
    if (separatorMode == 7) {
        for (std::uint8_t& colour : m_frames.m_pPassColorsPre) {
            if (colour == FrontTuck || colour == BackTuck) {
                colour = colour == FrontTuck ? BackTuck : FrontTuck;
            }
        }
        knit();
    }
}

int ColorRows::CountRowColors(std::uint8_t weaveMode, std::uint32_t row) const {
    if (weaveMode == kAllColoursMode) {
        std::array<bool, 256> seen{};
        int colours = 0;
        const tagDataBufferInfo& intarsia = m_state.m_pHcdBuffers->parts[IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            const std::uint8_t colour = intarsia.GetAt(row, needle);
            if (colour != 0 && !seen[colour]) {
                seen[colour] = true;
                ++colours;
            }
        }
        if (colours < 2 || colours > kMaxRowColours) {
            throw CCompileException(kErrorKnitMode1, {m_state.CurrentUserRow()});
        }
        return colours;
    }
    if (weaveMode < 21 || weaveMode > 61 || weaveMode % 10 != 1) {
        throw CCompileException(kErrorKnitMode1, {m_state.CurrentUserRow()});
    }
    return weaveMode / 10;
}

// Each line holds one group a system. The carriage meets the systems in
// the other order on every second line, and groups of systems the machine
// lacks are cleared.
std::array<std::uint8_t, 1024> ColorRows::LoadYarnPage(std::uint8_t page) const {
    std::array<std::uint8_t, kYarnPageBytes> bytes{};
    const tagDataBufferInfo& ysy = m_state.m_pHcdBuffers->parts[YsySlot];
    const std::size_t start = kYarnSidesBytes + (page - 1U) * kYarnPageBytes;
    if (ysy.data && ysy.length > start) {
        const std::size_t count = std::min<std::size_t>(kYarnPageBytes, ysy.length - start);
        std::copy_n(ysy.data.get() + start, count, bytes.begin());
    }
    const auto systems = static_cast<std::size_t>(m_state.KnitSystemCount());
    for (std::size_t line = 0; line < kYarnPageBytes / kLineBytes; ++line) {
        std::uint8_t* groups = bytes.data() + line * kLineBytes;
        if (line % 2 == 0) {
            for (std::size_t low = 0, high = systems - 1; low < high; ++low, --high) {
                std::swap_ranges(groups + low * kGroupBytes, groups + (low + 1) * kGroupBytes,
                                 groups + high * kGroupBytes);
            }
        }
        std::fill(groups + systems * kGroupBytes, groups + kLineBytes, std::uint8_t{0});
    }
    return bytes;
}

bool ColorRows::LoadYarnSequence(std::uint8_t weaveMode, std::uint32_t row, std::uint8_t page) {
    if (page == 0) {
        return false;
    }
    const bool allColours = weaveMode == kAllColoursMode;
    const std::array<tagYarnArrayEntry, 256> oldSequence = m_YarnSequence;
    const std::uint16_t oldCount = m_nYarnSequenceCount;
    m_YarnSequence = {};
    m_nYarnSequenceCount = 0;

    std::array<bool, 256> accepted{};
    if (allColours) {
        const tagDataBufferInfo& intarsia = m_state.m_pHcdBuffers->parts[IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            accepted[intarsia.GetAt(row, needle)] = true;
        }
    } else {
        accepted.fill(true);
    }
    const int systems = m_state.KnitSystemCount();
    const bool fixedSystem = m_planner.IsSystemInRange();
    const auto systemOf = [&](std::size_t entry) {
        const auto position = static_cast<int>(entry % kGroupsPerLine);
        if (fixedSystem || systems == 1) {
            return 1;
        }
        return systems == 4 ? 4 - position : position + 1;
    };

    const std::array<std::uint8_t, kYarnPageBytes> bytes = LoadYarnPage(page);
    bool recording = true;
    for (std::size_t entry = 0; entry < kYarnPageBytes / kGroupBytes; ++entry) {
        const std::uint8_t* group = bytes.data() + entry * kGroupBytes;
        const std::uint8_t colour = group[0];
        const std::uint8_t yarnColour = group[1];
        if (colour == 0 && yarnColour == 0) {
            continue;
        }
        if (colour == 0 || yarnColour == 0) {
            throw CCompileException(kErrorYarnPage, {m_state.CurrentUserRow()});
        }
        if (colour == kSeparatorColour && yarnColour == kSeparatorColour) {
            recording = false;
        } else if (recording) {
            if (colour == kSeparatorColour || accepted[colour]) {
                m_YarnSequence[m_nYarnSequenceCount++] = {
                    .system = static_cast<std::uint8_t>(systemOf(entry)),
                    .colour = colour,
                    .yarn = m_yarns.GetColorYarnNo(yarnColour),
                    .secondYarn = m_yarns.GetColorYarnNo(group[2]),
                };
            }
        } else {
            PairSideBySideYarns(colour, yarnColour);
        }
    }
    return allColours && (m_nYarnSequenceCount != oldCount || m_YarnSequence != oldSequence);
}

// A pair of yarns that knit side by side: both must stand on one side, and
// each entry of the first takes the second as partner.
void ColorRows::PairSideBySideYarns(std::uint8_t colour, std::uint8_t yarnColour) {
    const std::uint8_t first = m_yarns.GetColorYarnNo(colour);
    const std::uint8_t second = m_yarns.GetColorYarnNo(yarnColour);
    if (m_yarns.m_yarnTable[first - 1U] != m_yarns.m_yarnTable[second - 1U]) {
        throw CCompileException(kErrorWideYarn, {m_state.CurrentUserRow()});
    }
    if (first == second) {
        return;
    }
    for (std::size_t index = 0; index < m_nYarnSequenceCount; ++index) {
        if (m_YarnSequence[index].yarn == first) {
            m_YarnSequence[index].secondYarn = second;
        }
    }
}

void ColorRows::ResetYarnSequence() {
    m_nSeparatorToggle = 0;
    const bool changed = LoadYarnSequence(m_planner.WeaveMode, m_state.m_nRow, m_nWeaveMode3);
    // An index kept from a longer sequence would read past this one.
    if (changed || m_nYarnSequenceIndex >= m_nYarnSequenceCount) {
        m_nYarnSequenceIndex = 0;
    }
    if (m_nYarnSequenceCount == 0) {
        throw CCompileException(kErrorRowYarn, {m_state.CurrentUserRow()});
    }
    const bool sameRow =
        m_planner.WeaveMode == m_nPrevWeaveMode && m_planner.WeaveMode2 == m_nPrevWeaveMode2;
    m_nRepeatCount = sameRow && !changed ? m_nRepeatCount + 1 : 0;
}

}  // namespace compile
