#include "flatmachine/workparams/SavRecord.h"

#include "flatmachine/workparams/WorkParamValues.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <type_traits>

namespace velmar {
namespace {

constexpr std::size_t kMagicOffset = 0;
constexpr std::size_t kKindOffset = 8;
constexpr std::size_t kSizeOffset = 12;
constexpr std::size_t kStartNeedleOffset = 34;
constexpr std::size_t kStitchOffset = 36;
constexpr std::size_t kSpeedOffset = 1060;
constexpr std::size_t kRollOffset = 1124;
constexpr std::size_t kRollSwitchOffset = 1252;
constexpr std::size_t kYarnStopOffset = 1832;
constexpr std::size_t kSubRollOffset = 2794;
constexpr std::size_t kYarnStopColumns = 16;
// Yarn stops j with j mod 64 below 16 are in the record, row j / 64.
constexpr std::size_t kYarnStopBlock = 64;

// The record's word of stitch table entry `entry`: direction, foreground and
// pair bit within a group of 8, 8 words a row, the upper two systems in the
// record's second half.
std::size_t StitchWord(std::size_t entry) {
    const std::size_t row = entry / kStitchPositions;
    const std::size_t position = entry % kStitchPositions;
    const std::size_t direction = position % 2;
    const std::size_t pair = position / 2 % 2;
    const std::size_t foreground = position / 4 % 2;
    const std::size_t upper = position / 8;
    return 256 * upper + 8 * row + 4 * direction + 2 * foreground + pair;
}

// The one field list of the record: `field(offset, value)` for every value
// the plug-in reads and writes, where value is a 16-bit word or a byte that
// the record keeps in a word's low half.
template <typename Params, typename Field>
void VisitFields(Params& params, Field field) {
    field(kStartNeedleOffset, params.value);
    for (std::size_t entry = 0; entry < kStitchValues; ++entry) {
        field(kStitchOffset + 2 * StitchWord(entry), params.firstTable[entry]);
    }
    const auto byteTable = [&](std::size_t offset, std::size_t table) {
        for (std::size_t i = 0; i < kByteTableEntries; ++i) {
            field(offset + 2 * i, params.byteTables[table][i]);
        }
    };
    byteTable(kSpeedOffset, kSpeedTable);
    byteTable(kRollOffset, kRollTable);
    byteTable(kRollSwitchOffset, kRollSwitchTable);
    byteTable(kSubRollOffset, kSubRollTable);
    for (std::size_t entry = 0; entry < kYarnStopEntries; ++entry) {
        if (entry % kYarnStopBlock < kYarnStopColumns) {
            const std::size_t cell =
                entry / kYarnStopBlock * kYarnStopColumns + entry % kYarnStopBlock;
            field(kYarnStopOffset + 2 * cell, params.lastTable[entry]);
        }
    }
}

}  // namespace

SavRecord::SavRecord() {
    platform::storeLe32(m_bytes, kMagicOffset, kMagic);
    platform::storeLe16(m_bytes, kKindOffset, kWithWorkParams);
    platform::storeLe32(m_bytes, kSizeOffset, kBytes);
}

SavRecord::SavRecord(std::span<const std::uint8_t, kBytes> bytes) {
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
}

std::optional<SavRecord> SavRecord::FromFile(std::span<const std::uint8_t> file) {
    if (file.size() < kBytes || platform::loadLe32(file, kMagicOffset) != kMagic ||
        platform::loadLe32(file, kSizeOffset) != kBytes) {
        return std::nullopt;
    }
    return SavRecord(file.first<kBytes>());
}

bool SavRecord::HoldsWorkParams() const {
    return platform::loadLe16(m_bytes, kKindOffset) == kWithWorkParams;
}

void SavRecord::TakeInto(compile::tagWorkParamData& params) const {
    VisitFields(params, [this](std::size_t offset, auto& value) {
        value = static_cast<std::remove_reference_t<decltype(value)>>(
            platform::loadLe16(m_bytes, offset));
    });
}

void SavRecord::PutFrom(const compile::tagWorkParamData& params) {
    VisitFields(params, [this](std::size_t offset, const auto& value) {
        platform::storeLe16(m_bytes, offset, value);
    });
}

}  // namespace velmar
