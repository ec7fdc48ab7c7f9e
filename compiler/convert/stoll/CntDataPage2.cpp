/*
 * Edits the words of one page in place: emptying it, setting and mirroring its racking, adding
 * carriers and exchanging systems 1 and 2. The racking setters share one word, so each clears and
 * rewrites its own nibble and leaves the other alone. ClearPage relies on the same split when it
 * drops the quarter flag but keeps the direction. A carrier that is added goes both into its
 * system's mask and into a dword for the whole page.
 */
#include "compiler/convert/stoll/CntDataPage2.h"

#include "compiler/convert/stoll/StollCarrierNumbers.h"
#include "compiler/convert/stoll/StollTicks.h"

#include <utility>

namespace compile::stoll {

namespace {

constexpr std::uint16_t DirectionBits = 0xF0;
constexpr std::uint16_t QuarterBits = 0x0F;

constexpr std::uint16_t NearFlags1 = 0x04;  // carriers 1 to 8
constexpr std::uint16_t FarFlags1 = 0x10;   // carriers 11 to 18
constexpr std::uint16_t NearFlags2 = 0x02;
constexpr std::uint16_t FarFlags2 = 0x04;

// The value of system 1 is copied out before it is overwritten, which is why `first` is a plain
// auto and not a reference.
template <typename Get, typename Set>
void swapSystems12(Get get, Set set) {
    auto first = get(1);
    set(1, get(2));
    set(2, std::move(first));
}

}  // namespace

void tagCntDataPage2::ClearPage() {
    for (int s = 1; s <= CntMaxSystems; ++s) {
        for (const bool front : {false, true}) {
            SetActionKind(s, front, 0);
            ClearCamCode(s, front);
            SetSelectWord(s, front, 1, 0);
            SetSelectWord(s, front, 0, 0);
            SetBedWord(s, front, 0);
        }
        SetYarnMask(s, 0);
        SetRowNo(s, 0, false);
    }
    ClearTicks(*this);
    for (const std::size_t dword :
         {StollWord::YarnInDword, StollWord::YarnOutDword, StollWord::IYarnDword}) {
        SetDword(dword, 0);
    }
    for (const std::size_t word :
         {StollWord::YarnFlags1, StollWord::YarnFlags2, StollWord::Cleared38, StollWord::TickFlag,
          StollWord::LastPage, StollWord::Cleared126, StollWord::MarkWord, StollWord::Cleared140}) {
        SetWord(word, 0);
    }
    MovePageFlag = 0;
    SetWord(StollWord::Racking,
            static_cast<std::uint16_t>(GetWord(StollWord::Racking) & ~QuarterBits));
}

void tagCntDataPage2::SetSystemPatLine(int system, std::uint16_t value) {
    SetPatLine(system, false, value);
    SetPatLine(system, true, value);
}

// Values other than 0, 1 and 4 reach no SetWord, so the cleared copy is dropped and the page keeps
// its flag. With 4, 0x80 becomes 0x81.
void tagCntDataPage2::SetRackingQuarter(int value) {
    const auto racking = static_cast<std::uint16_t>(GetWord(StollWord::Racking) & ~QuarterBits);
    if (value == 0) {
        SetWord(StollWord::Racking, racking);
    } else if (value == 1 || value == 4) {
        SetWord(StollWord::Racking, static_cast<std::uint16_t>(racking | RackingQuarter));
    }
}

void tagCntDataPage2::SetRackingDirection(int value) {
    // The old nibble has to go first because RackingLeft contains the bit of RackingRight: ORing
    // 0x80 onto 0xC0 would still read as left. The quarter flag survives, so 0xC1 with value 2
    // becomes 0x81.
    const auto racking = static_cast<std::uint16_t>(GetWord(StollWord::Racking) & ~DirectionBits);
    if (value == 1) {
        SetWord(StollWord::Racking, static_cast<std::uint16_t>(racking | RackingLeft));
    } else if (value == 0 || value == 2) {
        SetWord(StollWord::Racking, static_cast<std::uint16_t>(racking | RackingRight));
    }
}

void tagCntDataPage2::AddYarnToSystem(int system, int number, bool withFlags) {
    const std::uint32_t bit = CarrierBitOf(number);
    // Leaving here also keeps a number such as 9, which is no carrier, from setting the far flags
    // below.
    if (bit == 0) {
        return;
    }
    SetYarnMask(system, GetYarnMask(system) | bit);
    SetDword(StollWord::YarnOutDword, GetDword(StollWord::YarnOutDword) | bit);
    if (!withFlags) {
        return;
    }
    const bool near = number <= 8;
    const auto orWord = [this](std::size_t word, std::uint16_t bits) {
        SetWord(word, static_cast<std::uint16_t>(GetWord(word) | bits));
    };
    // One bit stands for a whole group of carriers, and bits already set stay: from empty words,
    // carriers 3 and 12 leave 0x14 in the first and 0x06 in the second.
    orWord(StollWord::YarnFlags1, near ? NearFlags1 : FarFlags1);
    orWord(StollWord::YarnFlags2, near ? NearFlags2 : FarFlags2);
}

void tagCntDataPage2::MirrorRacking() {
    const std::uint16_t pitches = GetWord(StollWord::RackingPitches);
    // The whole word is compared, so a word with further bits set, or without a direction, stays
    // as it is.
    switch (GetWord(StollWord::Racking)) {
        case RackingLeft:
            SetWord(StollWord::Racking, RackingRight);
            break;
        case RackingLeft | RackingQuarter:
            SetWord(StollWord::Racking, static_cast<std::uint16_t>(RackingRight | RackingQuarter));
            break;
        case RackingRight:
            if (pitches != 0) {
                SetWord(StollWord::Racking, RackingLeft);
            }
            break;
        case RackingRight | RackingQuarter:
            // At 0 the subtraction would wrap to 65535. With 3 pitches, 0x81 becomes 0xC1 with 2
            // pitches.
            if (pitches != 0) {
                SetWord(StollWord::Racking,
                        static_cast<std::uint16_t>(RackingLeft | RackingQuarter));
                SetWord(StollWord::RackingPitches, static_cast<std::uint16_t>(pitches - 1));
            }
            break;
        default:
            break;
    }
}

void tagCntDataPage2::SwapSystems12() {
    for (const bool front : {false, true}) {
        swapSystems12([&](int s) { return GetPatLine(s, front); },
                      [&](int s, std::uint16_t v) { SetPatLine(s, front, v); });
        swapSystems12([&](int s) { return GetActionKind(s, front); },
                      [&](int s, std::uint16_t v) { SetActionKind(s, front, v); });
        swapSystems12([&](int s) { return GetCamCode(s, front); },
                      [&](int s, std::uint16_t v) {
                          // Clearing first keeps bits of the old cam code out of the new one,
                          // however SetCamCode writes.
                          ClearCamCode(s, front);
                          SetCamCode(s, front, v);
                      });
        swapSystems12([&](int s) { return GetDensityNo(s, front); },
                      [&](int s, std::uint16_t v) { SetDensityNo(s, front, v); });
        swapSystems12([&](int s) { return GetBedWord(s, front); },
                      [&](int s, std::uint16_t v) { SetBedWord(s, front, v); });
        for (const int selector : {1, 0}) {
            swapSystems12([&](int s) { return GetSelectWord(s, front, selector); },
                          [&](int s, std::uint16_t v) { SetSelectWord(s, front, selector, v); });
        }
    }
    swapSystems12([&](int s) { return GetYarnMask(s); },
                  [&](int s, std::uint32_t v) { SetYarnMask(s, v); });

    constexpr std::uint16_t SystemOneTwoBits = 0x0100;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        tagStollTick tick = GetStollTick(*this, index);
        // Places behind the first end tick are not looked at.
        if (tick.EndsList()) {
            break;
        }
        // Flipping the one bit exchanges systems 1 and 2 and keeps the rest of the code. Ticks of
        // higher systems are passed over, since the flip would change them too.
        if (tick.IsValid() && tick.System() <= 2) {
            tick.Code = static_cast<std::uint16_t>(tick.Code ^ SystemOneTwoBits);
            SetStollTick(*this, index, tick);
        }
    }
}

}  // namespace compile::stoll
