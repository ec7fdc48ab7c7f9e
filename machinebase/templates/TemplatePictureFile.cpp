#include "machinebase/templates/TemplatePictureFile.h"

#include "machinebase/templates/TemplateFile.h"

namespace stitchbed {
namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

// Unlike the template file, the picture file keeps its flags as ints.
void writeFlag(ArchiveWriter& archive, bool flag) {
    archive.writeI32(flag ? 1 : 0);
}

bool readFlag(ArchiveReader& archive) {
    return archive.readI32() != 0;
}

std::uint32_t readSide(ArchiveReader& archive) {
    const std::uint32_t side = archive.readU32();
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
    writeFlag(archive, header.showAlways);
    writeFlag(archive, header.baseUnit);
    writeFlag(archive, header.func);
    archive.writeU32(header.funcWidth);
}

TemplatePictureHeader readTemplatePictureHeader(ArchiveReader& archive) {
    TemplatePictureHeader header;
    header.version = archive.readU32();
    header.machineType = archive.readI32();
    header.name = archive.readString();
    header.width = readSide(archive);
    header.height = readSide(archive);
    header.typeId = archive.readI32();
    header.showAlways = readFlag(archive);
    header.baseUnit = readFlag(archive);
    header.func = readFlag(archive);
    header.funcWidth = readSide(archive);
    return header;
}

}  // namespace stitchbed
