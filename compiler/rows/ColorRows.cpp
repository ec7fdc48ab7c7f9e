// The yarn sequence of the n-colour jacquard rows: which colours a row
// knits, and the yarn and system of each, from a yarn page of the
// document's YSY part, walked on from row to row.

#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <array>

namespace compile {
namespace {

constexpr std::uint32_t kErrorRowYarn = 16;
constexpr std::uint32_t kErrorYarnPage = 23;
constexpr std::uint32_t kErrorWideYarn = 24;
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

}  // namespace

int CCompileCore::CountRowColors(std::uint8_t weaveMode, std::uint32_t row) const {
    if (weaveMode == kAllColoursMode) {
        std::array<bool, 256> seen{};
        int colours = 0;
        const tagDataBufferInfo& intarsia = m_pHcdBuffers->parts[IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < m_nWidth; ++needle) {
            const std::uint8_t colour = intarsia.GetAt(row, needle);
            if (colour != 0 && !seen[colour]) {
                seen[colour] = true;
                ++colours;
            }
        }
        if (colours < 2 || colours > kMaxRowColours) {
            throw CCompileException(kErrorKnitMode1, {CurrentUserRow()});
        }
        return colours;
    }
    if (weaveMode < 21 || weaveMode > 61 || weaveMode % 10 != 1) {
        throw CCompileException(kErrorKnitMode1, {CurrentUserRow()});
    }
    return weaveMode / 10;
}

// Each line holds one group a system. The carriage meets the systems in
// the other order on every second line, and groups of systems the machine
// lacks are cleared.
std::array<std::uint8_t, 1024> CCompileCore::LoadYarnPage(std::uint8_t page) const {
    std::array<std::uint8_t, kYarnPageBytes> bytes{};
    const tagDataBufferInfo& ysy = m_pHcdBuffers->parts[YsySlot];
    const std::size_t start = kYarnSidesBytes + (page - 1U) * kYarnPageBytes;
    if (ysy.data && ysy.length > start) {
        const std::size_t count = std::min<std::size_t>(kYarnPageBytes, ysy.length - start);
        std::copy_n(ysy.data.get() + start, count, bytes.begin());
    }
    const auto systems = static_cast<std::size_t>(KnitSystemCount());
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

bool CCompileCore::LoadYarnSequence(std::uint8_t weaveMode, std::uint32_t row, std::uint8_t page) {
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
        const tagDataBufferInfo& intarsia = m_pHcdBuffers->parts[IntarsiaImageSlot];
        for (std::uint32_t needle = 0; needle < m_nWidth; ++needle) {
            accepted[intarsia.GetAt(row, needle)] = true;
        }
    } else {
        accepted.fill(true);
    }
    const int systems = KnitSystemCount();
    const bool fixedSystem = IsSystemInRange();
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
            throw CCompileException(kErrorYarnPage, {CurrentUserRow()});
        }
        if (colour == kSeparatorColour && yarnColour == kSeparatorColour) {
            recording = false;
        } else if (recording) {
            if (colour == kSeparatorColour || accepted[colour]) {
                m_YarnSequence[m_nYarnSequenceCount++] = {
                    .system = static_cast<std::uint8_t>(systemOf(entry)),
                    .colour = colour,
                    .yarn = GetColorYarnNo(yarnColour),
                    .secondYarn = GetColorYarnNo(group[2]),
                };
            }
        } else {
            // A pair of yarns that knit side by side: both must stand on one
            // side, and each entry of the first takes the second as partner.
            const std::uint8_t first = GetColorYarnNo(colour);
            const std::uint8_t second = GetColorYarnNo(yarnColour);
            if (m_yarnTable[first - 1U] != m_yarnTable[second - 1U]) {
                throw CCompileException(kErrorWideYarn, {CurrentUserRow()});
            }
            if (first != second) {
                for (std::size_t index = 0; index < m_nYarnSequenceCount; ++index) {
                    if (m_YarnSequence[index].yarn == first) {
                        m_YarnSequence[index].secondYarn = second;
                    }
                }
            }
        }
    }
    return allColours && (m_nYarnSequenceCount != oldCount || m_YarnSequence != oldSequence);
}

void CCompileCore::ResetYarnSequence() {
    m_nSeparatorToggle = 0;
    const bool changed = LoadYarnSequence(WeaveMode, m_nRow, m_nWeaveMode3);
    // An index kept from a longer sequence would read past this one.
    if (changed || m_nYarnSequenceIndex >= m_nYarnSequenceCount) {
        m_nYarnSequenceIndex = 0;
    }
    if (m_nYarnSequenceCount == 0) {
        throw CCompileException(kErrorRowYarn, {CurrentUserRow()});
    }
    const bool sameRow = WeaveMode == m_nPrevWeaveMode && WeaveMode2 == m_nPrevWeaveMode2;
    m_nRepeatCount = sameRow && !changed ? m_nRepeatCount + 1 : 0;
}

}  // namespace compile
