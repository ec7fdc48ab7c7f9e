/*
 * Takes carrier 18 off a work page or hands its parked yarn to another carrier. A carrier appears
 * in three places that have to agree: the yarn mask of each system, the page-wide union words and
 * the carrier-list entries. Dropping clears them system by system. Replacing first settles the
 * needle range, then copies the page for the extra pass, and only then recodes the page itself,
 * because entries are found by their carrier 18 code.
 */
#include "compiler/convert/knitcad/KnitcadCarrier18.h"

#include "compiler/convert/knitcad/KnitcadCarriers.h"
#include "compiler/convert/knitcad/KnitcadNeedleRanges.h"

#include <algorithm>

namespace compile {

namespace {

// Code 15 gives mask bit 0x8000.
constexpr std::uint32_t Carrier18Bit = KnitcadCarrierBit(KnitcadCarrier18Code);

bool isCarrier18(const tagIntarsiaTick& entry) {
    return KnitcadEntry::CarrierCodeOf(entry.Code) == KnitcadCarrier18Code;
}

// Clears action kind, cam code and both select words on both beds; the PAT lines stay.
void clearSystemActions(KnitcadWorkPage& page, int system) {
    for (const bool front : {true, false}) {
        const std::size_t slot = GetBedSlot(system, front);
        page.SetSlotWord(KnitcadField::ActionKind, slot, 0);
        page.SetSlotWord(KnitcadField::CamCode, slot, 0);
        page.SetSelectWord(slot, 0, 0);
        page.SetSelectWord(slot, 1, 0);
    }
}

// The first PAT line of the page, front before back, system by system.
std::uint16_t firstPatLineOf(const KnitcadWorkPage& page) {
    for (int system = 1; system <= KnitcadSystems; ++system) {
        for (const bool front : {true, false}) {
            const std::uint16_t line =
                page.SlotWord(KnitcadField::PatLine, GetBedSlot(system, front));
            // 0 stands for no PAT line, so the search goes on to the next bed.
            if (line != 0) {
                return line;
            }
        }
    }
    return 0;
}

// Applies `change` to the used entries of carrier 18.
template <typename Change>
void changeCarrier18Entries(KnitcadWorkPage& page, Change change) {
    for (std::size_t k = 0; k < KnitcadEntry::Capacity; ++k) {
        tagIntarsiaTick entry = page.Entry(k);
        // The first unused entry ends the list, so entries behind a gap would not be reached.
        if (!KnitcadEntry::IsUsed(entry.Code)) {
            return;
        }
        if (isCarrier18(entry)) {
            change(entry);
            // `entry` is a local copy, so the change has to be written back.
            page.SetEntry(k, entry);
        }
    }
}

}  // namespace

void DropCarrier18(KnitcadWorkPage& page) {
    for (int system = 1; system <= KnitcadSystems; ++system) {
        const std::uint32_t mask = page.YarnMask(system);
        if ((mask & Carrier18Bit) == 0) {
            continue;
        }
        page.SetYarnMask(system, mask & ~Carrier18Bit);
        for (const std::size_t word : {KnitcadField::UnionYarns, KnitcadField::ParkYarns}) {
            page.SetDword(word, page.Dword(word) & ~Carrier18Bit);
        }
        // Read before the list is rewritten, so that SetEntries can put the same end mark back.
        const bool endMark = page.HasEndMark();
        std::vector<tagIntarsiaTick> entries = page.Entries();
        // Entries of other systems stay until the loop reaches a system whose mask has the bit.
        std::erase_if(entries, [system](const tagIntarsiaTick& entry) {
            return isCarrier18(entry) && KnitcadEntry::SystemOf(entry.Code) == system;
        });
        page.SetEntries(entries, endMark);
        // A mask of 0x8000 has become 0 and the system stops acting; 0x8001 has become 1 and its
        // actions stay.
        if (page.YarnMask(system) == 0) {
            clearSystemActions(page, system);
        }
    }
}

KnitcadStatus ReplaceParkedCarrier18(KnitcadWorkPage& page, int carrier,
                                     const KnitcadDesign& design, bool wholeRowWithoutMarkers,
                                     std::optional<KnitcadWorkPage>& insert) {
    insert.reset();
    if ((page.Dword(KnitcadField::ParkYarns) & Carrier18Bit) == 0) {
        return KnitcadStatus::Converted;
    }
    const std::optional<std::vector<KnitcadNeedleRange>> ranges =
        KnitcadNeedleRangesOf(design, firstPatLineOf(page), wholeRowWithoutMarkers);
    // Nothing on the page has changed yet, so this error leaves it as it was and `insert` empty.
    if (!ranges || ranges->size() != 1) {
        return KnitcadStatus::YarnStopError;
    }
    // Whether the page's sequence number is odd decides which end of the range is taken.
    const std::uint16_t end = ranges->front().End(page.sequence % 2 == 1);
    changeCarrier18Entries(page, [end](tagIntarsiaTick& entry) {
        if (!KnitcadEntry::IsStart(entry.Code)) {
            entry.Needle = end;
        }
    });
    // Relies on a carrier number that has a code: carrier 3 gives code 2 and mask bit 4.
    const int code = *KnitcadCarrierCode(carrier);
    const std::uint32_t bit = KnitcadCarrierBit(code);

    // Copied after the end needles moved but before the page is recoded, so the copy has the new
    // needles and its entries can still be found as carrier 18.
    KnitcadWorkPage& down = insert.emplace(page);
    down.SetDword(KnitcadField::UnionYarns, 0);
    down.SetDword(KnitcadField::ParkYarns, 0);
    for (int system = 1; system <= KnitcadSystems; ++system) {
        down.SetYarnMask(system, 0);
    }
    // The XOR flips the start flag, turning starts into ends and ends into starts. The masks,
    // zeroed above, are rebuilt from these entries alone.
    changeCarrier18Entries(down, [&down, code, bit](tagIntarsiaTick& entry) {
        entry.Code = static_cast<std::uint16_t>(KnitcadEntry::WithCarrier(entry.Code, code) ^
                                                KnitcadEntry::Start);
        const int system = KnitcadEntry::SystemOf(entry.Code);
        down.SetYarnMask(system, down.YarnMask(system) | bit);
    });

    changeCarrier18Entries(page, [code](tagIntarsiaTick& entry) {
        entry.Code = KnitcadEntry::WithCarrier(entry.Code, code);
    });
    for (int system = 1; system <= KnitcadSystems; ++system) {
        const std::uint32_t mask = page.YarnMask(system);
        if ((mask & Carrier18Bit) != 0) {
            // With carrier 3, a mask of 0x8001 becomes 0x0005: carrier 1 stays and 18 gives way to
            // 3.
            page.SetYarnMask(system, (mask & ~Carrier18Bit) | bit);
        }
    }
    page.SetDword(KnitcadField::ParkYarns, page.Dword(KnitcadField::ParkYarns) & ~Carrier18Bit);
    DropCarrier18(page);
    return KnitcadStatus::Converted;
}

}  // namespace compile
