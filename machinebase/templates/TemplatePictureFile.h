#pragma once

#include "machinebase/templates/TemplateFile.h"
#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

namespace stitchbed {

// The template picture file (.TPF): one template outside the library. The
// header below is followed by width x height picture cells, then height x
// funcWidth function-line cells when `func` is set and funcWidth is not 0,
// then the machine's further canvases, width x height cells each.
inline constexpr std::uint32_t kTemplatePictureVersion = 0x205;

// The largest template picture file read: it holds one template.
inline constexpr qint64 kMaxTemplatePictureFileBytes = kMaxTemplateBytes;

// The versions a reader accepts.
constexpr bool isTemplatePictureVersion(std::uint32_t version) {
    return version == 0x100 || version == 0x204 || version == kTemplatePictureVersion;
}

struct TemplatePictureHeader {
    std::uint32_t version = kTemplatePictureVersion;
    // The machine type number of the writer; only the same type reads it.
    std::int32_t machineType = 0;
    QString name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t typeId = -1;
    bool showAlways = false;
    // The picture may be tiled to a new size when it is read.
    bool baseUnit = false;
    bool func = false;
    std::uint32_t funcWidth = 0;

    bool hasFuncData() const { return func && funcWidth != 0; }
};

VEK_EXPORT void writeTemplatePictureHeader(platform::ArchiveWriter& archive,
                                           const TemplatePictureHeader& header);
// Throws platform::ArchiveError when the file ends early or a side is beyond
// the largest canvas; the version is the caller's to check.
VEK_EXPORT TemplatePictureHeader readTemplatePictureHeader(platform::ArchiveReader& archive);

}  // namespace stitchbed
