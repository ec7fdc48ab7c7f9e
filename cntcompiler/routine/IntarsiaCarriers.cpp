/*
 * Finds which carriers an intarsia row uses, encodes where they enter and leave, and reads from
 * the carrier file which carrier doubles which. FindCarrierRuns cuts the row into runs, from which
 * RowCarriers picks the distinct carriers in the wanted order. AddCarrierRuns takes such a list
 * and writes a pair of entries per run into a PositionList. The caller owns the entry count and
 * passes the same variable to each call, so that rows or passes append to one another. A fault
 * leaves earlier entries in place.
 */
#include "cntcompiler/routine/IntarsiaCarriers.h"

#include "platform/support/ByteRuns.h"

#include <algorithm>

namespace pellok::intarsia {
namespace {

constexpr std::size_t HeadBytes = 16;
constexpr std::size_t RecordBytes = 256;
constexpr std::uint8_t NoDoubling = 9;

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at < bytes.size() ? bytes[at] : std::uint8_t{0};
}

}  // namespace

DoublingTable DoublingCarriers(std::span<const std::uint8_t> carrierFile, int record) {
    DoublingTable table{};
    if (record <= 0) {
        return table;
    }
    // Records count from 1, so record 2 starts at byte 16 + 256 = 272.
    const std::size_t start = HeadBytes + RecordBytes * static_cast<std::size_t>(record - 1);
    for (std::size_t i = 0; i < RecordBytes; ++i) {
        const std::uint8_t byte = ByteAt(carrierFile, start + i);
        // The high half names the doubled carrier, the low half its partner: byte 0x34 stores 4 in
        // the entry of carrier 3, at index 2.
        const int carrier = byte >> 4;
        const auto doubling = static_cast<std::uint8_t>(byte & 0x0F);
        if (carrier < 1 || carrier > static_cast<int>(table.size()) || doubling == 0 ||
            doubling == NoDoubling) {
            continue;
        }
        auto& entry = table[static_cast<std::size_t>(carrier - 1)];
        if (entry == 0) {
            entry = doubling;
        }
    }
    return table;
}

void FindCarrierRuns(std::span<const std::uint8_t> intarsiaRow, std::vector<CarrierRun>& runs) {
    // A row holds few runs of one carrier: the carriers are met run by run.
    runs.clear();
    // Gaps become runs with carrier 0, so the runs cover the row without holes and users must skip
    // the zeros themselves.
    for (std::size_t run = 0; run < intarsiaRow.size();) {
        const std::size_t end = platform::runEnd(intarsiaRow, run);
        runs.push_back({.begin = static_cast<int>(run),
                        .end = static_cast<int>(end),
                        .carrier = intarsiaRow[run]});
        run = end;
    }
}

std::vector<std::uint8_t> RowCarriers(std::span<const std::uint8_t> intarsiaRow, bool fromRight) {
    std::vector<CarrierRun> runs;
    FindCarrierRuns(intarsiaRow, runs);
    return RowCarriers(runs, fromRight);
}

std::vector<std::uint8_t> RowCarriers(std::span<const CarrierRun> runs, bool fromRight) {
    std::vector<std::uint8_t> carriers;
    carriers.reserve(MaxRowCarriers);
    const auto add = [&](const CarrierRun& run) {
        // Further carriers are dropped silently once the list is full. For the row 2 0 5 5 the
        // result is 2, 5 from the left and 5, 2 from the right.
        if (run.carrier != 0 && carriers.size() < MaxRowCarriers &&
            std::ranges::find(carriers, run.carrier) == carriers.end()) {
            carriers.push_back(run.carrier);
        }
    };
    if (fromRight) {
        std::for_each(runs.rbegin(), runs.rend(), add);
    } else {
        std::ranges::for_each(runs, add);
    }
    return carriers;
}

PositionList::Fault PositionList::Add(int& count, bool enter, int carrier, int needle) {
    if (count >= Entries) {
        return Fault::Full;
    }
    if (needle < 0 || needle >= NeedleLimit) {
        return Fault::NeedleTooFar;
    }
    const auto at = static_cast<std::size_t>(2 * count);
    // Entering carrier 3 at needle 300 gives 0x80 + 0x40 + 0x0C + 0x01 = 0xCD, then 300 - 256 =
    // 44. Bit 7 keeps a real entry from looking like the all-zero separator.
    m_bytes[at] = static_cast<std::uint8_t>(0x80 | (enter ? 0x40 : 0) | ((carrier & 0x0F) << 2) |
                                            ((needle >> 8) & 0x03));
    m_bytes[at + 1] = static_cast<std::uint8_t>(needle & 0xFF);
    ++count;
    return Fault::None;
}

PositionList::Fault PositionList::Separate(int& count) {
    if (count >= Entries) {
        return Fault::Full;
    }
    // A separator uses up one of the entries, which leaves fewer for the runs.
    const auto at = static_cast<std::size_t>(2 * count);
    m_bytes[at] = 0;
    m_bytes[at + 1] = 0;
    ++count;
    return Fault::None;
}

PositionList::Fault AddCarrierRuns(PositionList& list, int& count,
                                   std::span<const std::uint8_t> intarsiaRow,
                                   std::span<const std::uint8_t> carriers, bool enterAtLeft) {
    const int width = static_cast<int>(intarsiaRow.size());
    const auto at = [&](int needle) { return intarsiaRow[static_cast<std::size_t>(needle)]; };
    for (const std::uint8_t carrier : carriers) {
        int start = 0;
        while (true) {
            while (start < width && at(start) != carrier) {
                ++start;
            }
            if (start >= width) {
                break;
            }
            int end = start;
            // In the row 3 0 3 0 5 3, carrier 3 gets the runs 0 to 2 and 5 to 5: the gap at 1 is
            // bridged, while the one at 3 leads to another carrier and stays outside.
            for (int x = start + 1; x < width && (at(x) == 0 || at(x) == carrier); ++x) {
                if (at(x) == carrier) {
                    end = x;
                }
            }
            const int enter = enterAtLeft ? start : end;
            const int leave = enterAtLeft ? end : start;
            // The entering entry is written first in both directions; only the needles change
            // places.
            for (const auto& [entering, needle] :
                 {std::pair{true, enter}, std::pair{false, leave}}) {
                if (const auto fault = list.Add(count, entering, carrier, needle);
                    fault != PositionList::Fault::None) {
                    return fault;
                }
            }
            start = end + 1;
        }
    }
    return PositionList::Fault::None;
}

}  // namespace pellok::intarsia
