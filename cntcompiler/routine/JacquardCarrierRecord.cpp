/*
 * Decodes one record of the carrier file into the entries a jacquard row knits with, or into the
 * fault that keeps it from knitting. The record is first copied into a zero-filled buffer, so the
 * scan always has its full length to read. One pass over it collects entries up to the marker byte
 * and then applies the carrier pairs to the entries already collected.
 */
#include "cntcompiler/routine/JacquardCarrierRecord.h"

#include <algorithm>
#include <array>

namespace pellok {
namespace {

constexpr std::uint8_t EntriesEnd = 0x99;
constexpr std::size_t SystemsPerHalfGroup = 4;
constexpr std::size_t IgnoredSystem = 3;  // 0-based: system 4
constexpr int LastDoubledCarrier = 8;

using Record = std::array<std::uint8_t, JacquardCarrierRecord::RecordBytes>;

Record ReadRecord(std::span<const std::uint8_t> carrierFile, int number) {
    Record record{};
    if (number < 1) {
        return record;
    }
    // Record 2 starts at 16 + 256 = 272. A file that ends inside the record fills only the front
    // of the buffer.
    const std::size_t at =
        JacquardCarrierRecord::HeadBytes +
        JacquardCarrierRecord::RecordBytes * static_cast<std::size_t>(number - 1);
    if (at < carrierFile.size()) {
        const auto available = carrierFile.subspan(at);
        std::copy_n(available.begin(), std::min(available.size(), record.size()), record.begin());
    }
    return record;
}

bool IsDoubledCarrier(int carrier) {
    return carrier >= 1 && carrier <= LastDoubledCarrier;
}

}  // namespace

JacquardCarrierRecord::Entries JacquardCarrierRecord::Load(
    std::span<const std::uint8_t> carrierFile, int number, bool singleSystem,
    const CarrierSideTable& sides) {
    const Record record = ReadRecord(carrierFile, number);
    Entries result;
    bool pairs = false;
    for (std::size_t at = 0; at < record.size(); ++at) {
        const std::size_t system = at % SystemsPerHalfGroup;
        const std::uint8_t byte = record[at];
        // Tested before the marker, so a 0x99 in a byte of system 4 does not end the entries.
        // Offset 5 gives 5 % 4 = 1, which is system 2.
        if (system == IgnoredSystem || byte == 0) {
            continue;
        }
        if (!pairs) {
            pairs = byte == EntriesEnd;
            if (pairs) {
                continue;
            }
            if (result.entries.size() == MaxEntries) {
                return {.entries = {}, .fault = Fault::TooManyEntries};
            }
            result.entries.push_back(
                {.system = static_cast<std::uint8_t>(singleSystem ? 1 : system + 1),
                 .colour = static_cast<std::uint8_t>(byte >> 4),
                 .carriers = static_cast<std::uint8_t>(byte & 0x0F)});
            continue;
        }
        const int doubled = byte >> 4;
        const int doubling = byte & 0x0F;
        // Also passes over a second 0x99, whose nibbles are both 9.
        if (!IsDoubledCarrier(doubled) || !IsDoubledCarrier(doubling)) {
            continue;
        }
        if (CarriersDiffer(sides, doubled, doubling)) {
            return {.entries = {}, .fault = Fault::DoubledAcrossSides};
        }
        for (JacquardCarrierEntry& entry : result.entries) {
            // The pair 0x35 turns each entry of carrier 3 into 0x53. The low nibble stays, so a
            // later pair for carrier 3 replaces the 5.
            if (doubled != doubling && (entry.carriers & 0x0F) == doubled) {
                entry.carriers = static_cast<std::uint8_t>(doubling << 4 | doubled);
            }
        }
    }
    // The empty list is tested first because all_of is true for it.
    if (result.entries.empty()) {
        result.fault = Fault::NoEntry;
    } else if (std::ranges::all_of(result.entries, &JacquardCarrierEntry::IsBacking)) {
        result.fault = Fault::OnlyBacking;
    }
    return result;
}

}  // namespace pellok
