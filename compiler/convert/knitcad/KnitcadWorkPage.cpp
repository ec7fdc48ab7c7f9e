/*
 * Gives typed access to the fields of a CNT page: select words, yarn masks, carrier entries and
 * packed offsets. Systems count from 1 and slots from 0, and the methods turn them into byte
 * positions without checking them. The entry list has no stored length: Entries reads up to the
 * first unused place, and SetEntries rewrites the whole list so that this stays true.
 */
#include "compiler/convert/knitcad/KnitcadWorkPage.h"

namespace compile {

namespace {

constexpr std::size_t PageSlots = 8;

}  // namespace

// An end entry carries the code of its start entry without the Start bit; the nearest one behind
// it is taken. `start` must be the index of an existing entry.
std::optional<tagIntarsiaTick> KnitcadEndEntryOf(const std::vector<tagIntarsiaTick>& entries,
                                                 std::size_t start) {
    const auto code = static_cast<std::uint16_t>(entries[start].Code & ~KnitcadEntry::Start);
    for (std::size_t k = start + 1; k < entries.size(); ++k) {
        if (entries[k].Code == code) {
            return entries[k];
        }
    }
    return std::nullopt;
}

// The words of one selector lie 4 bytes apart from slot to slot, so slot 3 is 12 bytes behind the
// field's base.
std::uint16_t KnitcadWorkPage::SelectWord(std::size_t slot, int selector) const {
    return Word((selector == 0 ? KnitcadField::SelectWord0 : KnitcadField::SelectWord1) + 4 * slot);
}

void KnitcadWorkPage::SetSelectWord(std::size_t slot, int selector, std::uint16_t value) {
    SetWord((selector == 0 ? KnitcadField::SelectWord0 : KnitcadField::SelectWord1) + 4 * slot,
            value);
}

std::uint32_t KnitcadWorkPage::YarnMask(int system) const {
    return Dword(KnitcadField::YarnMask + 4 * static_cast<std::size_t>(system - 1));
}

void KnitcadWorkPage::SetYarnMask(int system, std::uint32_t mask) {
    SetDword(KnitcadField::YarnMask + 4 * static_cast<std::size_t>(system - 1), mask);
}

std::uint32_t KnitcadWorkPage::AllYarns() const {
    std::uint32_t yarns = 0;
    for (int system = 1; system <= KnitcadSystems; ++system) {
        yarns |= YarnMask(system);
    }
    return yarns;
}

// Looks at systems 1 and 2 only. A yarn is not required: an action kind or a cam code on either
// bed is enough.
bool KnitcadWorkPage::Knits() const {
    for (const int system : {1, 2}) {
        if (YarnMask(system) != 0) {
            return true;
        }
        for (const bool front : {true, false}) {
            const std::size_t slot = GetBedSlot(system, front);
            if (SlotWord(KnitcadField::ActionKind, slot) != 0 ||
                SlotWord(KnitcadField::CamCode, slot) != 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<tagIntarsiaTick> KnitcadWorkPage::Entries() const {
    std::vector<tagIntarsiaTick> entries;
    for (std::size_t k = 0; k < KnitcadEntry::Capacity; ++k) {
        const tagIntarsiaTick entry = Entry(k);
        // Stops at the first unused place, so an entry behind a gap is not seen.
        if (!KnitcadEntry::IsUsed(entry.Code)) {
            break;
        }
        entries.push_back(entry);
    }
    return entries;
}

void KnitcadWorkPage::SetEntries(const std::vector<tagIntarsiaTick>& entries, bool endMark) {
    constexpr tagIntarsiaTick Mark{tagIntarsiaTick::EndMark, tagIntarsiaTick::EndMark};
    for (std::size_t k = 0; k < KnitcadEntry::Capacity; ++k) {
        // Two entries with `endMark` fill places 0 and 1, put the mark at 2 and zero the rest,
        // which removes what a longer list left. Entries beyond the capacity are dropped, and a
        // full list gets no mark.
        SetEntry(k, k < entries.size()               ? entries[k]
                    : k == entries.size() && endMark ? Mark
                                                     : tagIntarsiaTick{});
    }
}

bool KnitcadWorkPage::HasEndMark() const {
    // The entry count is also the index of the place right behind the last entry, where SetEntries
    // puts the mark.
    return Entry(Entries().size()).IsEndMark();
}

void KnitcadWorkPage::StoreOffsets(int system) {
    // Cutting each offset to 8 bits first keeps the sign of a negative one out of the other byte:
    // -1 here and 2 below pack to 0x02FF.
    const auto low = static_cast<std::uint8_t>(Offset(system, true));
    const auto high = static_cast<std::uint8_t>(Offset(system, false));
    SetWord(KnitcadField::Offsets + 2 * static_cast<std::size_t>(system - 1),
            static_cast<std::uint16_t>(low | high << 8));
}

// Empties the lines, selections, cams, yarns and entries but leaves the offsets as they are.
void KnitcadWorkPage::ClearRecordFields() {
    for (std::size_t slot = 0; slot < PageSlots; ++slot) {
        SetSlotWord(KnitcadField::PatLine, slot, 0);
        SetSelectWord(slot, 0, 0);
        SetSelectWord(slot, 1, 0);
        SetSlotWord(KnitcadField::ActionKind, slot, 0);
        SetSlotWord(KnitcadField::CamCode, slot, 0);
    }
    for (int system = 1; system <= KnitcadSystems; ++system) {
        SetYarnMask(system, 0);
    }
    SetEntries({});
}

}  // namespace compile
