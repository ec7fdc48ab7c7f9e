// The library's own clipboard data over any bytes (the first byte chooses
// the cell-range or the object form): it is either read whole or refused,
// and objects read are written and read back alike.

#include "drawing/clipboard/ClipboardData.h"
#include "drawing/document/DrawObj.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

namespace {

using vekfuzz::require;

void readObjects(const QByteArray& data) {
    std::vector<std::unique_ptr<sketchkit::CDrawObj>> objects;
    try {
        objects = sketchkit::ReadObjectClip(data, nullptr);
    } catch (const platform::ArchiveError&) {
        return;
    }
    sketchkit::ObjectRefs refs;
    for (const auto& object : objects) {
        refs.push_back(object.get());
    }
    const QByteArray written = sketchkit::WriteObjectClip(refs);
    const auto again = sketchkit::ReadObjectClip(written, nullptr);
    require(again.size() == objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index) {
        require(again[index]->GetRect() == objects[index]->GetRect());
    }
}

void readRange(const QByteArray& data) {
    try {
        const sketchkit::RangeClip clip = sketchkit::ReadRangeClip(data, nullptr);
        require(clip.image.isNull() || clip.image.format() == QImage::Format_ARGB32);
    } catch (const platform::ArchiveError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray body = vekfuzz::inputBytes(data + 1, size - 1);
    if (data[0] == 0) {
        readRange(body);
    } else {
        readObjects(body);
    }
    return 0;
}
