// The poly object's archive form over any bytes: it is either read or
// refused, and what was read measures, hit-tests and round-trips.

#include "drawing/objects/DrawPoly.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

namespace {

using vekfuzz::require;

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using sketchkit::CDrawPoly;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveReader reader(vekfuzz::inputBytes(data, size));
    CDrawPoly poly;
    try {
        poly.Serialize(reader, nullptr);
    } catch (const ArchiveError&) {
        return 0;
    }
    // Every point came from the record: 8 bytes each.
    require(static_cast<std::size_t>(poly.GetPointCount()) <= size / 8);
    require(poly.GetCapacity() >= poly.GetPointCount());

    const platform::Rect probe = poly.GetRect();
    poly.Intersects({probe.left, probe.top, probe.left + 1, probe.top + 1});
    poly.RecalcBounds(nullptr);

    ArchiveWriter writer;
    poly.Serialize(writer);
    ArchiveReader again(writer.data());
    CDrawPoly copy;
    copy.Serialize(again, nullptr);
    require(again.atEnd());
    require(copy.GetPoints() == poly.GetPoints() && copy.GetKind() == poly.GetKind() &&
            copy.GetCapacity() == poly.GetCapacity() && copy.GetRect() == poly.GetRect());
    return 0;
}
