/*
 * Reads and writes template files: a version, a record count, then the records one after another.
 * The version decides which optional parts a record has, and writeRecord and readRecord branch on
 * the same version tests to stay in step. Blocks carry no length; their size is computed from the
 * sides read earlier, so a wrong size shifts everything after it. Sizes go through
 * templateCellCount, and bad ones end the read with an ArchiveError.
 */
#include "machinebase/templates/TemplateFile.h"

#include "machinebase/CanvasLimits.h"

namespace stitchbed {
namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

// Ten ints and five doubles, written as zeros before the function-line fields existed.
constexpr qsizetype kReservedBytes = 10 * 4 + 5 * 8;

void writeFlag(ArchiveWriter& archive, bool flag) {
    archive.writeU8(flag ? 1 : 0);
}

// Any non-zero byte counts as true, although writeFlag writes 1.
bool readFlag(ArchiveReader& archive) {
    return archive.readU8() != 0;
}

// Turns a refused size into an exception, so callers need no check of their own. A 4 x 3 block
// gives 12; a block with an empty side gives 0, which is valid.
qsizetype cellsOfBlock(std::uint64_t width, std::uint64_t height) {
    const std::optional<qsizetype> cells = templateCellCount(width, height);
    if (!cells) {
        throw ArchiveError(ArchiveError::Cause::BadFormat,
                           "template block beyond the largest canvas");
    }
    return *cells;
}

// Sizes that are never a block's side are refused even when the block is
// empty, so that no later product of them can overflow.
std::uint32_t readSide(ArchiveReader& archive) {
    const std::uint32_t side = archive.readU32();
    if (!templateCellCount(side, 1)) {
        throw ArchiveError(ArchiveError::Cause::BadFormat, "template size out of range");
    }
    return side;
}

// The order of the writes is the file format, and readRecord has to follow it step by step. The
// image must hold exactly width * height bytes and the function data funcWidth * height, because
// the reader works out both lengths from the sides.
void writeRecord(ArchiveWriter& archive, std::int32_t version, const TemplateRecord& record) {
    archive.writeString(record.name);
    if (hasTemplateSecondName(version)) {
        archive.writeString(record.nameChn);
    }
    writeFlag(archive, record.allowPopup);
    archive.writeU32(record.width);
    archive.writeU32(record.height);
    archive.writeU32(record.useTimes);
    archive.writeI32(record.typeId);
    writeFlag(archive, record.baseUnit);
    // Versions without the function fields hold 80 zero bytes at this place, 10 * 4 + 5 * 8, which
    // readRecord skips.
    if (!hasTemplateFuncFields(version)) {
        archive.writeBytes(QByteArray(kReservedBytes, '\0'));
    }
    archive.writeBytes(record.image);
    if (hasTemplateFuncFields(version)) {
        writeFlag(archive, record.func);
        archive.writeU32(record.funcWidth);
        if (record.hasFuncData()) {
            archive.writeBytes(record.funcData);
        }
    }
    if (hasTemplateViewBlocks(version)) {
        for (const TemplateView& view : record.views) {
            writeTemplateViewBlock(archive, view);
        }
    }
}

// Sides are checked as they are read, before a block is sized from them. An error in any step
// leaves through an exception, so no half-filled record is returned.
TemplateRecord readRecord(ArchiveReader& archive, std::int32_t version,
                          const TemplateViewReader& readViews) {
    TemplateRecord record;
    record.name = archive.readString();
    if (hasTemplateSecondName(version)) {
        record.nameChn = archive.readString();
    }
    record.allowPopup = readFlag(archive);
    record.width = readSide(archive);
    record.height = readSide(archive);
    record.useTimes = archive.readU32();
    record.typeId = archive.readI32();
    record.baseUnit = readFlag(archive);
    if (!hasTemplateFuncFields(version)) {
        archive.skip(kReservedBytes);
    }
    record.image = readTemplateCells(archive, record.width, record.height);
    if (hasTemplateFuncFields(version)) {
        record.func = readFlag(archive);
        record.funcWidth = readSide(archive);
        // The flag and the width are filled in before this question is asked. The block has a
        // width of its own but shares the record's height.
        if (record.hasFuncData()) {
            record.funcData = readTemplateCells(archive, record.funcWidth, record.height);
        }
    }
    // Nothing marks the end of a record, so the callback has to consume exactly the view blocks
    // that this version holds; the next record is read from where it stops.
    if (readViews) {
        readViews(version, archive, record);
    }
    return record;
}

}  // namespace

TemplateVersionError::TemplateVersionError()
    : ArchiveError(Cause::BadFormat, "template file version not known") {}

std::optional<qsizetype> templateCellCount(std::uint64_t width, std::uint64_t height) {
    constexpr auto limit = static_cast<std::uint64_t>(kMaxCanvasCells);
    std::uint64_t cells = 0;
    // Each side is tested alone first, so a huge side times 0 is refused although the product is
    // 0. The overflow test keeps a wrapped product from passing as a small count.
    if (width > limit || height > limit || __builtin_mul_overflow(width, height, &cells) ||
        cells > limit) {
        return std::nullopt;
    }
    return static_cast<qsizetype>(cells);
}

QByteArray readTemplateCells(ArchiveReader& archive, std::uint64_t width, std::uint64_t height) {
    return archive.readBytes(cellsOfBlock(width, height));
}

// Compares without reading, so the archive's position does not change. A block that just fits the
// remaining bytes passes.
void requireTemplateCells(const ArchiveReader& archive, std::uint64_t width, std::uint64_t height) {
    if (cellsOfBlock(width, height) > archive.remaining()) {
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "template file ends inside a block");
    }
}

void writeTemplateFile(ArchiveWriter& archive, std::int32_t version,
                       std::span<const TemplateRecord> records) {
    archive.writeI32(version);
    archive.writeI32(static_cast<std::int32_t>(records.size()));
    for (const TemplateRecord& record : records) {
        writeRecord(archive, version, record);
    }
}

TemplateFile readTemplateFile(ArchiveReader& archive, const TemplateViewReader& readViews) {
    TemplateFile file;
    file.version = archive.readI32();
    // Newer versions are refused because their layout is not known; lower numbers go on, and the
    // version tests in readRecord pick the layout.
    if (file.version > kTemplateFileVersion) {
        throw TemplateVersionError();
    }
    const std::int32_t count = archive.readI32();
    // A count of zero or less gives a file without records.
    for (std::int32_t i = 0; i < count; ++i) {
        file.records.push_back(readRecord(archive, file.version, readViews));
    }
    return file;
}

void writeTemplateViewBlock(ArchiveWriter& archive, const TemplateView& view) {
    writeFlag(archive, view.cells.has_value());
    if (view.cells) {
        archive.writeBytes(*view.cells);
    }
}

// A view has no size in the file, so the record's width and height must already be read. A flag of
// 0 still adds an entry, with the column name and no cells.
void readTemplateViewBlock(ArchiveReader& archive, TemplateRecord& record, const QString& column) {
    TemplateView view{column, std::nullopt};
    if (readFlag(archive)) {
        view.cells = readTemplateCells(archive, record.width, record.height);
    }
    record.views.push_back(std::move(view));
}

}  // namespace stitchbed
