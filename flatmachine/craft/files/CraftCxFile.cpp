/*
 * Turns a craft bill into the bytes of a craft file and back. A file is a version word, a fixed
 * header, the rows of each part, the cycles and, in version 10, the parameter block, with no
 * markers between them: the counts and the length in the header tell where one section ends and
 * the next begins. One list of field pointers drives both the writing and the reading of the
 * header's integers, so both agree on the offsets. Reading checks sizes before it touches records
 * and drops the whole bill at the first thing that does not fit.
 */
#include "flatmachine/craft/files/CraftCxFile.h"

#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "platform/archive/Archive.h"

#include <QtEndian>

namespace velmar {
namespace {

// The 32-bit fields at offsets 0 to 144, in offset order.
constexpr std::array kHeaderInts{
    &tagCraftCxFields::StartNeedles,   &tagCraftCxFields::LeftNeedles,
    &tagCraftCxFields::RightNeedles,   &tagCraftCxFields::MiddleNeedles,
    &tagCraftCxFields::Rubbishs,       &tagCraftCxFields::Ribbings,
    &tagCraftCxFields::RibbingKind,    &tagCraftCxFields::RibbingSide,
    &tagCraftCxFields::NeckKind,       &tagCraftCxFields::PullBoard,
    &tagCraftCxFields::SymmetryBody,   &tagCraftCxFields::SymmetryNeck,
    &tagCraftCxFields::KeepKnit,       &tagCraftCxFields::KeepIntarsia,
    &tagCraftCxFields::KnitCenterCol,  &tagCraftCxFields::FrontFall,
    &tagCraftCxFields::VNeckSplit,     &tagCraftCxFields::NeckOffset,
    &tagCraftCxFields::BackRevolution, &tagCraftCxFields::CNeckSplit,
    &tagCraftCxFields::NeedlesOffset,  &tagCraftCxFields::Side,
    &tagCraftCxFields::KnitCenterRow,  &tagCraftCxFields::VNeckIntarsia,
    &tagCraftCxFields::MarginHorzUp,   &tagCraftCxFields::MarginVert,
    &tagCraftCxFields::MarginHorzDown, &tagCraftCxFields::DisplayCenter,
    &tagCraftCxFields::KnitKind,       &tagCraftCxFields::VNeckSplitValue,
    &tagCraftCxFields::MiddleMark,     &tagCraftCxFields::MiddleMarkValue,
    &tagCraftCxFields::TakeMiddlePin,  &tagCraftCxFields::MarkSize,
    &tagCraftCxFields::MarkKind,       &tagCraftCxFields::JoinLycar,
    &tagCraftCxFields::LycarCount,
};
// The densities are 8-byte doubles, so the second starts right after the first.
constexpr int kDensityVertAt = 192;
constexpr int kDensityHorzAt = 200;
constexpr int kLeastVNeckSplitValue = 3;
constexpr int kShortVNeckSplitValue = 2;

// Stores little-endian whatever the host's byte order. There is no bounds check: the array must
// already reach past `at` plus the size of T.
template <typename T>
void put(QByteArray& bytes, int at, T value) {
    qToLittleEndian(value, bytes.data() + at);
}

template <typename T>
T get(QByteArrayView bytes, int at) {
    return qFromLittleEndian<T>(bytes.data() + at);
}

// Starts from zeros, so bytes that no field claims are written as zero. The counts are consecutive
// 32-bit values from offset 352: the four parts fill 352 to 367, the cycle count lands at 368 and
// the block length at 372. A fifth part would push the cycle count onto the block length.
QByteArray headerBytes(const CraftCxBill& bill, int densityMode) {
    QByteArray header(tagCraftCxHeader::kBytes, '\0');
    int at = 0;
    for (const auto field : kHeaderInts) {
        put<std::int32_t>(header, at, bill.fields.*field);
        at += 4;
    }
    put(header, kDensityVertAt, ConvertDensity(bill.fields.DensityVert, false, densityMode));
    put(header, kDensityHorzAt, ConvertDensity(bill.fields.DensityHorz, false, densityMode));
    at = tagCraftCxHeader::kRowCountsAt;
    for (const auto& rows : bill.rows) {
        put(header, at, static_cast<std::int32_t>(rows.size()));
        at += 4;
    }
    put(header, at, static_cast<std::int32_t>(bill.cycles.size()));
    put(header, tagCraftCxHeader::kBlockLengthAt, static_cast<std::int32_t>(bill.block.size()));
    return header;
}

tagCraftCxFields fieldsOfHeader(QByteArrayView header, int densityMode) {
    tagCraftCxFields fields;
    int at = 0;
    for (const auto field : kHeaderInts) {
        fields.*field = get<std::int32_t>(header, at);
        at += 4;
    }
    // Values below 3 are folded into 2 on loading, so 0 or -5 in a file reaches the dialog as 2,
    // while 3 and above stay as stored.
    if (fields.VNeckSplitValue < kLeastVNeckSplitValue) {
        fields.VNeckSplitValue = kShortVNeckSplitValue;
    }
    fields.DensityVert = ConvertDensity(get<double>(header, kDensityVertAt), true, densityMode);
    fields.DensityHorz = ConvertDensity(get<double>(header, kDensityHorzAt), true, densityMode);
    return fields;
}

// The records of one stored count, or nothing when the count is out of range
// or the bytes left do not hold them. A count of 0 or less has no records.
template <typename Record, typename Parse>
std::optional<std::vector<Record>> readRecords(platform::ArchiveReader& reader, std::int32_t count,
                                               int size, Parse parse) {
    std::vector<Record> records;
    if (count <= 0) {
        return records;
    }
    // The product is taken in qsizetype, so a large count cannot overflow int before it is
    // compared with the bytes left. This must precede the reserve, which would otherwise allocate
    // whatever a damaged count asks for.
    if (count > kCraftCxMaxRows || qsizetype{count} * size > reader.remaining()) {
        return std::nullopt;
    }
    records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::optional<Record> record = parse(reader.viewBytes(size));
        // One record that the parser refuses rejects the whole list, so a caller does not get a
        // shortened part.
        if (!record) {
            return std::nullopt;
        }
        records.push_back(*record);
    }
    return records;
}

}  // namespace

// The header has to go first because it carries the counts the reader needs to split what follows.
// Rows and cycles are written in the order in which those counts stand.
QByteArray WriteCraftCxFile(const CraftCxBill& bill, int densityMode) {
    platform::ArchiveWriter writer;
    writer.writeU32(CraftCxBill::kVersion);
    writer.writeBytes(headerBytes(bill, densityMode));
    for (const auto& rows : bill.rows) {
        for (const tagCraftCx10DataRow& row : rows) {
            writer.writeBytes(row.ToBytes());
        }
    }
    for (const tagCraftCxCycle& cycle : bill.cycles) {
        writer.writeBytes(cycle.ToBytes());
    }
    writer.writeBytes(bill.block);
    return writer.data();
}

std::optional<CraftCxBill> ReadCraftCxFile(QByteArrayView bytes, int densityMode) {
    platform::ArchiveReader reader{bytes.toByteArray()};
    // The version word and the header are read without further checks, so their 612 bytes must be
    // there first.
    if (reader.remaining() < 4 + tagCraftCxHeader::kBytes) {
        return std::nullopt;
    }
    const std::uint32_t version = reader.readU32();
    if (version != CraftCxBill::kVersion && version != CraftCxBill::kShortRowVersion) {
        return std::nullopt;
    }
    const QByteArrayView header = reader.viewBytes(tagCraftCxHeader::kBytes);
    CraftCxBill bill;
    bill.fields = fieldsOfHeader(header, densityMode);
    // The versions differ in the size of a stored row: the size chosen here sets how far the
    // reader moves per record and how many bytes the row parser is given.
    const int rowBytes = version == CraftCxBill::kVersion ? tagCraftCx10DataRow::kBytes
                                                          : tagCraftCx10DataRow::kShortBytes;
    int at = tagCraftCxHeader::kRowCountsAt;
    for (auto& rows : bill.rows) {
        auto read = readRecords<tagCraftCx10DataRow>(reader, get<std::int32_t>(header, at),
                                                     rowBytes, tagCraftCx10DataRow::FromBytes);
        if (!read) {
            return std::nullopt;
        }
        rows = std::move(*read);
        at += 4;
    }
    // After the loop `at` stands just behind the last part's count, which is where the cycle count
    // lies.
    auto cycles = readRecords<tagCraftCxCycle>(reader, get<std::int32_t>(header, at),
                                               tagCraftCxCycle::kBytes, tagCraftCxCycle::FromBytes);
    if (!cycles) {
        return std::nullopt;
    }
    bill.cycles = std::move(*cycles);
    // Version 8 ends with the cycles, so its bill keeps the empty block it was created with.
    if (version == CraftCxBill::kVersion) {
        const auto length = get<std::int32_t>(header, tagCraftCxHeader::kBlockLengthAt);
        // The length is signed in the file; a negative one is refused before it can be used as a
        // size.
        if (length < 0 || length > reader.remaining()) {
            return std::nullopt;
        }
        bill.block = reader.readBytes(length);
    }
    return bill;
}

}  // namespace velmar
