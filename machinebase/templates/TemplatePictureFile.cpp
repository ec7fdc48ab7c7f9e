/*
 * Writes and reads the fixed header at the start of a template picture file. The two functions
 * mirror each other field by field and nothing in the header marks a field, so a change in the
 * order or type of one must be made in both. Sides are checked as they are read, before a caller
 * sizes anything by them.
 */
#include "machinebase/templates/TemplatePictureFile.h"

#include "machinebase/templates/TemplateFile.h"

namespace stitchbed {
namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

// Unlike the template file, the picture file keeps its flags as ints.
void writeIntFlag(ArchiveWriter& archive, bool flag) {
    archive.writeI32(flag ? 1 : 0);
}

bool readIntFlag(ArchiveReader& archive) {
    return archive.readI32() != 0;
}

std::uint32_t readPictureSide(ArchiveReader& archive) {
    const std::uint32_t side = archive.readU32();
    // Passing 1 as the other side tests this side alone; the product of width and height is left
    // to whoever reads the cells.
    if (!templateCellCount(side, 1)) {
        throw ArchiveError(ArchiveError::Cause::BadFormat, "template picture size out of range");
    }
    return side;
}

}  // namespace

void writeTemplatePictureHeader(ArchiveWriter& archive, const TemplatePictureHeader& header) {
    archive.writeU32(header.version);
    archive.writeI32(header.machineType);
    archive.writeString(header.name);
    archive.writeU32(header.width);
    archive.writeU32(header.height);
    archive.writeI32(header.typeId);
    writeIntFlag(archive, header.showAlways);
    writeIntFlag(archive, header.baseUnit);
    writeIntFlag(archive, header.func);
    archive.writeU32(header.funcWidth);
}

TemplatePictureHeader readTemplatePictureHeader(ArchiveReader& archive) {
    TemplatePictureHeader header;
    header.version = archive.readU32();
    header.machineType = archive.readI32();
    header.name = archive.readString();
    header.width = readPictureSide(archive);
    header.height = readPictureSide(archive);
    header.typeId = archive.readI32();
    header.showAlways = readIntFlag(archive);
    header.baseUnit = readIntFlag(archive);
    header.func = readIntFlag(archive);
    // Checked even when func is off, since the field is present in either case.
    header.funcWidth = readPictureSide(archive);
    return header;
}

}  // namespace stitchbed
