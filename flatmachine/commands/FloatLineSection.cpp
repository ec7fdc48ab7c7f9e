/*
 * Turns float-line areas into an archive section and back. Both directions run each area through
 * VisitArea, with a writer or a reader as its Io, so the field order is the same on both sides.
 * Reading checks the tag, then the count, then that no bytes are left over.
 */
#include "flatmachine/commands/FloatLineSection.h"

#include "flatmachine/SectionIo.h"
#include "machinebase/SectionReading.h"
#include "platform/archive/Archive.h"

namespace velmar {
namespace {

using compile::tagBuoyancyLineArea;

const QString kSource = QStringLiteral(".\\VelmarType");
const QString kTag = QStringLiteral("FTA");
const QString kSectionError = QStringLiteral("fta section err.");
const QString kMemoryError = QStringLiteral("fta memory err.");

// Four sides, the carrier flags and the collapse value.
constexpr qsizetype kAreaBytes = 4 * 4 + 8 + 4;

// A field added here changes the stored layout, and kAreaBytes, now 28, must change with it.
template <typename Io>
void VisitArea(Io& io, tagBuoyancyLineArea& area) {
    io.Int(area.area.left);
    io.Int(area.area.top);
    io.Int(area.area.right);
    io.Int(area.area.bottom);
    io.Bytes(area.bytes);
    io.Int(area.value);
}

}  // namespace

QByteArray FloatLineSectionBytes(const std::vector<tagBuoyancyLineArea>& areas) {
    platform::ArchiveWriter archive;
    archive.writeString(kTag);
    archive.writeI32(static_cast<std::int32_t>(areas.size()));
    SectionWriter writer(archive);
    // Each area is copied because VisitArea takes a mutable reference, which the reader needs.
    for (tagBuoyancyLineArea area : areas) {
        VisitArea(writer, area);
    }
    return archive.data();
}

std::vector<tagBuoyancyLineArea> ReadFloatLineSection(const QByteArray& bytes) {
    platform::ArchiveReader archive(bytes);
    stitchbed::expectSectionTag(archive, kTag, kSource, __LINE__, kSectionError);
    const std::int32_t count = archive.readI32();
    // Checked before the vector is sized, so a bad count cannot cause a huge allocation: 60
    // remaining bytes allow at most 2 areas.
    if (count < 0 || count > archive.remaining() / kAreaBytes) {
        stitchbed::failSectionRead(kSource, __LINE__, kMemoryError);
    }
    std::vector<tagBuoyancyLineArea> areas(static_cast<std::size_t>(count));
    SectionReader reader(archive);
    for (tagBuoyancyLineArea& area : areas) {
        VisitArea(reader, area);
    }
    if (archive.remaining() != 0) {
        stitchbed::failSectionRead(kSource, __LINE__, kSectionError);
    }
    return areas;
}

}  // namespace velmar
