// The range object's archive form over any bytes: it is either read or
// refused, and what was read hit-tests, keeps its handle in its bounds and
// round-trips.

#include "drawing/objects/DrawRange.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

namespace {

using vekfuzz::require;

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using sketchkit::CDrawRange;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveReader reader(vekfuzz::inputBytes(data, size));
    CDrawRange range;
    try {
        range.Serialize(reader, nullptr);
    } catch (const ArchiveError&) {
        return 0;
    }
    const platform::Rect probe = range.GetRect();
    range.Intersects({probe.left, probe.top, probe.left + 1, probe.top + 1});
    range.MoveHandleTo(0, {probe.right, probe.bottom}, false, nullptr);

    ArchiveWriter writer;
    range.Serialize(writer);
    ArchiveReader again(writer.data());
    CDrawRange copy;
    copy.Serialize(again, nullptr);
    require(again.atEnd());
    require(copy.GetRect() == range.GetRect() && copy.GetPhase() == range.GetPhase());
    return 0;
}
