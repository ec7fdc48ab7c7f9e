// The machine sections of a pattern document over any bytes, at every
// document version that changes their layout: the reader either reads them or
// throws, and what it read can be written again.

#include "fuzz/FuzzTarget.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"

#include <array>
#include <memory>

namespace {

using stitchbed::CanvasInfoTag;

// A machine with a knit canvas and a function-line canvas of two lines.
class FuzzMachine : public stitchbed::CStitchbedType {
public:
    FuzzMachine() { InitCanvasList(); }

protected:
    void InitCanvasList() override {
        m_canvases.clear();
        auto knit = std::make_unique<CanvasInfoTag>();
        knit->strViewType = QStringLiteral("VIEW_TYPE_KNIT");
        m_canvases.push_back(std::move(knit));
        auto funcLine = std::make_unique<CanvasInfoTag>();
        funcLine->strViewType = QStringLiteral("VIEW_TYPE_FUNC_LINE");
        funcLine->nFuncCount = 2;
        funcLine->funcItems[0].rcColumn = {1, 0, 2, 0};
        funcLine->funcItems[1].rcColumn = {3, 0, 4, 0};
        m_canvases.push_back(std::move(funcLine));
    }
};

constexpr std::array<std::uint32_t, 5> kVersions{263, 264, 514, 518, 536};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the version; the rest is the document.
    const std::uint32_t version = kVersions[data[0] % kVersions.size()];
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1),
                                                     static_cast<qsizetype>(size - 1));
    FuzzMachine machine;
    platform::ArchiveReader reader(bytes);
    try {
        machine.Serialize(reader, version, QStringLiteral("VIEW_TYPE_KNIT"), nullptr);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    platform::ArchiveWriter writer;
    try {
        machine.Serialize(writer, version, QStringLiteral("VIEW_TYPE_KNIT"), nullptr);
    } catch (const stitchbed::CanvasSaveError&) {
        // A document whose canvases cannot be stored again is refused, never written wrongly.
    }
    return 0;
}
