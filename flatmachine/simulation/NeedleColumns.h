#pragma once

#include "flatmachine/simulation/LinkIndex.h"
#include "flatmachine/simulation/SimulateNeedle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar {

// The replay's working needles field by field: one array a field (and a
// bed), so that a pass over one field of a run of needles reads one array
// and the compiler can work it several needles at a time. Needle p is the
// tagSimulateNeedle made of entry p of every array.
struct NeedleColumns {
    std::vector<std::uint32_t> yarns;
    std::vector<std::uint32_t> stopYarns;
    std::vector<std::uint8_t> loops;
    std::vector<std::uint32_t> flags;
    std::array<std::vector<std::uint16_t>, 2> links;      // by bed index
    std::array<std::vector<std::uint32_t>, 2> stitchNos;  // by bed index

    // `count` needles, all empty.
    void Reset(std::size_t count);
    // Closes a line: every needle's carriers go, and its flags but the
    // overlap flags; each loop that stays (codes 1, 2 and 4) becomes an old
    // loop. True when a loop of another code is left, which must go with
    // its links.
    bool CloseLine();
    std::size_t size() const { return flags.size(); }
    LinkWords Links() { return {links[0], links[1]}; }
    // The arrays' entries as plain pointers, for loops that store bytes
    // elsewhere: a byte may alias anything, so through the vectors each
    // entry would first reload its array's address.
    struct Entries {
        const std::uint32_t* yarns;
        const std::uint32_t* stopYarns;
        const std::uint8_t* loops;
        const std::uint32_t* flags;
        std::array<const std::uint16_t*, 2> links;
        std::array<const std::uint32_t*, 2> stitchNos;

        tagSimulateNeedle At(std::size_t p) const {
            return {.Yarns = yarns[p],
                    .StopYarns = stopYarns[p],
                    .Loops = loops[p],
                    .Flags = flags[p],
                    .FrontLink = links[0][p],
                    .BackLink = links[1][p],
                    .FrontStitchNo = stitchNos[0][p],
                    .BackStitchNo = stitchNos[1][p]};
        }
    };
    Entries Read() const {
        return {yarns.data(),
                stopYarns.data(),
                loops.data(),
                flags.data(),
                {links[0].data(), links[1].data()},
                {stitchNos[0].data(), stitchNos[1].data()}};
    }
};

// One needle of the columns, read and written as a tagSimulateNeedle.
class NeedleRef {
public:
    NeedleRef(NeedleColumns& columns, std::size_t position)
        : m_columns(columns), m_position(position) {}

    std::uint32_t Yarns() const { return m_columns.yarns[m_position]; }
    void SetYarns(std::uint32_t yarns) { m_columns.yarns[m_position] = yarns; }
    void AddStopYarns(std::uint32_t yarns) { m_columns.stopYarns[m_position] |= yarns; }

    bool TestFlag(int bit) const { return (m_columns.flags[m_position] >> bit & 1u) != 0; }
    void SetFlag(int bit, bool on = true) {
        m_columns.flags[m_position] = WithFlag(m_columns.flags[m_position], bit, on);
    }

    bool HasOldLoop(int bed) const { return TestFlag(OldLoopFlag(bed)); }
    int GetLoop(int bed) const { return LoopCode(m_columns.loops[m_position], bed); }
    // As tagSimulateNeedle::SetLoop and ClearLoop do.
    void SetLoop(int bed, int code) {
        SetFlag(OldLoopFlag(bed), false);
        m_columns.loops[m_position] = WithLoopCode(m_columns.loops[m_position], bed, code);
    }
    void ClearLoop(int bed) {
        SetLoop(bed, LoopEmpty);
        SetLink(bed, 0);
        SetStitchNo(bed, 0);
    }
    bool HoldsLoop(int bed) const { return HoldingCode(GetLoop(bed)); }

    std::uint32_t GetStitchNo(int bed) const {
        return m_columns.stitchNos[static_cast<std::size_t>(BedIndex(bed))][m_position];
    }
    void SetStitchNo(int bed, std::uint32_t n) {
        m_columns.stitchNos[static_cast<std::size_t>(BedIndex(bed))][m_position] = n;
    }
    std::uint16_t GetLink(int bed) const {
        return m_columns.links[static_cast<std::size_t>(BedIndex(bed))][m_position];
    }
    void SetLink(int bed, std::uint16_t word) {
        m_columns.links[static_cast<std::size_t>(BedIndex(bed))][m_position] = word;
    }

private:
    NeedleColumns& m_columns;
    std::size_t m_position;
};

}  // namespace velmar
