/*
 * Turns a yarn fill plan into file bytes and back. Both directions take the fields in the same
 * order, so a change to one needs the same change in the other. Writing knows version 514 only,
 * while reading also takes 256. The reader gives a whole plan or nothing, as one faulty record
 * drops the rest.
 */
#include "flatmachine/yarn/YfcFile.h"

#include "platform/archive/Archive.h"

#include <cmath>
#include <cstdint>

namespace velmar {
namespace {

constexpr std::int32_t kYfcVersion = 514;
constexpr std::int32_t kFirstYfcVersion = 256;
constexpr qsizetype kRecordBytes = 32;
// A version 256 record is one double and four int32, 8 + 4 * 4 = 24 bytes; the two more fields of
// version 514 make it 32.
constexpr qsizetype kFirstRecordBytes = 24;

tagYarnFillData ReadRecord(platform::ArchiveReader& file, std::int32_t version) {
    tagYarnFillData record;
    record.revolution = file.readDouble();
    record.yarn1 = file.readI32();
    if (version == kYfcVersion) {
        record.yarn2 = file.readI32();
    }
    record.wildYarn = file.readI32();
    record.times = file.readI32();
    record.cycle1 = file.readI32();
    if (version == kYfcVersion) {
        record.cycle2 = file.readI32();
    }
    return record;
}

}  // namespace

QByteArray YfcFileBytes(const YarnFillPlan& plan) {
    platform::ArchiveWriter file;
    file.writeI32(kYfcVersion);
    file.writeI32(plan.startRow);
    file.writeI32(static_cast<std::int32_t>(plan.records.size()));
    for (const tagYarnFillData& record : plan.records) {
        file.writeDouble(record.revolution);
        file.writeI32(record.yarn1);
        file.writeI32(record.yarn2);
        file.writeI32(record.wildYarn);
        file.writeI32(record.times);
        file.writeI32(record.cycle1);
        file.writeI32(record.cycle2);
    }
    return file.data();
}

std::optional<YarnFillPlan> ReadYfcFile(const QByteArray& bytes) {
    platform::ArchiveReader file(bytes);
    try {
        const std::int32_t version = file.readI32();
        if (version != kYfcVersion && version != kFirstYfcVersion) {
            return std::nullopt;
        }
        YarnFillPlan plan;
        plan.startRow = file.readI32();
        const std::int32_t count = file.readI32();
        const qsizetype recordBytes = version == kYfcVersion ? kRecordBytes : kFirstRecordBytes;
        // Dividing the bytes left avoids a product of a huge count, and the check must come before
        // the reserve, which trusts the count. With 64 bytes left, 64 / 32 = 2 records pass and 3
        // are refused.
        if (count < 0 || file.remaining() / recordBytes < count) {
            return std::nullopt;
        }
        plan.records.reserve(static_cast<std::size_t>(count));
        for (std::int32_t at = 0; at < count; ++at) {
            plan.records.push_back(ReadRecord(file, version));
            // Written as a negation so that NaN, which compares false with everything, is refused
            // too.
            if (!(plan.records.back().revolution >= 0) ||
                std::isinf(plan.records.back().revolution)) {
                return std::nullopt;
            }
        }
        return plan;
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

}  // namespace velmar
