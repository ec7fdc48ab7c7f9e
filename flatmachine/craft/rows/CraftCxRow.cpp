/*
 * Converts shaping rows to and from their fixed-size file form, the archive form and the clipboard
 * data. A single walk over the 32-bit fields serves both forms in both directions, which keeps
 * reading and writing in step; the leading double is handled apart. Incoming file and clipboard
 * rows are tested with IsKnittable before they are handed out.
 */
#include "flatmachine/craft/rows/CraftCxRow.h"

#include "platform/archive/Archive.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmar {

namespace {

void putI32(QByteArray& bytes, int offset, std::int32_t value) {
    qToLittleEndian(value, bytes.data() + offset);
}

std::int32_t getI32(QByteArrayView bytes, int offset) {
    return qFromLittleEndian<std::int32_t>(bytes.data() + offset);
}

// The words at 8 to 40 and 48 to 124 in offset order, as the archive and
// the file both walk them.
template <typename Row, typename Visit>
void forEachRowWord(Row& row, Visit visit) {
    visit(8, row.Needle);
    visit(12, row.Times);
    visit(16, row.Margin);
    visit(20, row.Other);
    visit(24, row.HideNeedles);
    visit(28, row.Knit);
    visit(32, row.ValidNeedles);
    visit(36, row.reserved36[0]);
    visit(40, row.reserved36[1]);
    const auto words = [&](int offset, auto& array) {
        for (auto& word : array) {
            visit(offset, word);
            offset += 4;
        }
    };
    // Offset 44 is not visited. The 29 words and the double make up the 124 archive bytes, so a
    // new field here changes both forms.
    words(48, row.reserved48);
    words(56, row.machine);
    words(80, row.reserved80);
}

}  // namespace

// Times counts as at least 1 here, so a step with Times 0 still has its revolutions bounded: 40000
// revolutions would be 80000 rows and are refused. This keeps the casts in RowsPerTime and Rows
// within an int.
bool tagCraftCx10DataRow::IsKnittable() const {
    return std::isfinite(revolutions) && Times >= 0 && Times <= kMostRows &&
           std::fabs(revolutions * 2.0 * std::max(Times, 1)) <= kMostRows;
}

QByteArray tagCraftCx10DataRow::ToBytes() const {
    QByteArray bytes(kBytes, '\0');
    qToLittleEndian(revolutions, bytes.data());
    forEachRowWord(*this, [&](int offset, std::int32_t value) { putI32(bytes, offset, value); });
    return bytes;
}

std::optional<tagCraftCx10DataRow> tagCraftCx10DataRow::FromBytes(QByteArrayView bytes) {
    if (bytes.size() != kBytes && bytes.size() != kShortBytes)
        return std::nullopt;
    tagCraftCx10DataRow row;
    row.revolutions = qFromLittleEndian<double>(bytes.data());
    forEachRowWord(row, [&](int offset, std::int32_t& value) {
        // A short row supplies the words up to offset 40; the later ones lie past its end and must
        // not be read.
        if (offset + 4 <= 44 || bytes.size() == kBytes)
            value = getI32(bytes, offset);
    });
    if (!row.IsKnittable())
        return std::nullopt;
    return row;
}

void tagCraftCx10DataRow::Write(platform::ArchiveWriter& archive) const {
    archive.writeDouble(revolutions);
    forEachRowWord(*this, [&](int, std::int32_t value) { archive.writeI32(value); });
}

// Does no range check of its own; the caller has to test IsKnittable before using the row counts.
tagCraftCx10DataRow tagCraftCx10DataRow::Read(platform::ArchiveReader& archive) {
    tagCraftCx10DataRow row;
    row.revolutions = archive.readDouble();
    forEachRowWord(row, [&](int, std::int32_t& value) { value = archive.readI32(); });
    return row;
}

// Such a row may still carry a Needle value, since SetOther leaves it in place for these kinds, so
// needle sums have to go through here.
int GetCraftRowNeedles(const tagCraftCx10DataRow& row) {
    switch (row.Other) {
        case OtherMark:
        case OtherHole:
        case OtherCable:
            return 0;
        default:
            return row.Needle;
    }
}

QByteArray CraftCxClipboardData(std::span<const tagCraftCx10DataRow> rows) {
    platform::ArchiveWriter archive;
    archive.writeI32(static_cast<std::int32_t>(rows.size()));
    for (const tagCraftCx10DataRow& row : rows)
        row.Write(archive);
    return archive.data();
}

std::optional<std::vector<tagCraftCx10DataRow>> ReadCraftCxClipboardData(QByteArrayView data) {
    platform::ArchiveReader archive(data.toByteArray());
    try {
        const std::int32_t count = archive.readI32();
        // The size is checked before memory is reserved for the count. Two rows need at least 248
        // bytes after it; the product is taken in qsizetype so that a large count cannot overflow.
        // A count of 0 gives nothing, so the data written for an empty span does not read back.
        if (count <= 0 || count > kCraftCxMaxRows ||
            archive.remaining() < qsizetype{count} * tagCraftCx10DataRow::kArchiveBytes)
            return std::nullopt;
        std::vector<tagCraftCx10DataRow> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            rows.push_back(tagCraftCx10DataRow::Read(archive));
            // One row out of range discards the whole clipboard, not just that row.
            if (!rows.back().IsKnittable())
                return std::nullopt;
        }
        return rows;
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

}  // namespace velmar
