// The template file over any bytes: the reader either reads it or throws, and
// what it read is written again and reads back the same.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "machinebase/templates/TemplateFile.h"

namespace {

using stitchbed::TemplateRecord;

// A machine with one further canvas, stored from version 0x404 on.
void readViews(std::int32_t version, platform::ArchiveReader& archive, TemplateRecord& record) {
    if (stitchbed::hasTemplateViewBlocks(version)) {
        stitchbed::readTemplateViewBlock(archive, record, QStringLiteral("YarnData"));
    }
}

bool sameRecord(const TemplateRecord& a, const TemplateRecord& b) {
    return a.name == b.name && a.nameChn == b.nameChn && a.image == b.image &&
           a.funcData == b.funcData && a.width == b.width && a.height == b.height &&
           a.views.size() == b.views.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = vekfuzz::inputBytes(data, size);
    platform::ArchiveReader reader(bytes);
    stitchbed::TemplateFile file;
    try {
        file = stitchbed::readTemplateFile(reader, readViews);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    platform::ArchiveWriter writer;
    stitchbed::writeTemplateFile(writer, file.version, file.records);
    platform::ArchiveReader again(writer.data());
    const stitchbed::TemplateFile reread = stitchbed::readTemplateFile(again, readViews);
    vekfuzz::require(reread.records.size() == file.records.size());
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        vekfuzz::require(sameRecord(file.records[i], reread.records[i]));
    }
    return 0;
}
