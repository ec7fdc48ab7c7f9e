#pragma once

#include "cntcompiler/engine/NeedleRow.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

// The backing kinds that select needles in a jacquard pass, 1 to 20 and
// 101 to 120 (the mirrored forms), a bit each.
namespace pellok {

class BackingKindSet {
public:
    // The kinds that select a needle of the jacquard (one whose jacquard
    // colour is not 0) among the first `width` needles of both rows. Every
    // colour pass of a row selects these: worked out once a row.
    static BackingKindSet HeldBy(std::span<const std::uint8_t> jacquardRow,
                                 std::span<const std::uint8_t> kinds, int width) {
        BackingKindSet held;
        // Kind 0, which a needle beyond the kinds holds, is never selected.
        const std::size_t needles =
            std::min({jacquardRow.size(), kinds.size(), needlerow::Needles(width)});
        const std::span<const std::uint8_t> kindRow = kinds.first(needles);
        // A run of one kind is held when a needle of it is in the jacquard.
        for (std::size_t run = 0; run < needles;) {
            const std::size_t end = platform::runEnd(kindRow, run);
            if (Selects(kindRow[run]) && !held.Holds(kindRow[run]) &&
                needlerow::AnyNonZero(jacquardRow.subspan(run, end - run))) {
                held.Add(kindRow[run]);
            }
            run = end;
        }
        return held;
    }

    static bool Selects(int kind) { return Bit(kind) != 0; }
    bool Holds(int kind) const { return (m_bits & Bit(kind)) != 0; }
    void Add(int kind) { m_bits |= Bit(kind); }
    // Calls `visit` with each kind of the set: the plain ones in order, then
    // the mirrored ones.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (std::uint64_t bits = m_bits; bits != 0; bits &= bits - 1) {
            const int place = std::countr_zero(bits);
            visit(place < MirroredPlace ? place : place - MirroredPlace + MirrorOffset);
        }
    }

private:
    static constexpr int LastPlainKind = 20;
    static constexpr int MirrorOffset = 100;
    static constexpr int MirroredPlace = 32;  // the bit of kind 100

    static std::uint64_t Bit(int kind) {
        const int plain = kind % MirrorOffset;
        if (kind < 1 || kind > MirrorOffset + LastPlainKind || plain < 1 || plain > LastPlainKind) {
            return 0;
        }
        return std::uint64_t{1} << (kind > MirrorOffset ? plain + MirroredPlace : plain);
    }

    std::uint64_t m_bits = 0;
};

}  // namespace pellok
