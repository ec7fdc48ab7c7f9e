// Writing and reading the machine sections of a document with six canvases of
// 2000 x 10000 cells, against a plain memcpy of the same cells.
#include "bench/support/SixCanvases.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"

namespace {

using namespace vekbench;

// The write and the read in a round are given this same version and the same main view, so the
// reader meets the layout that the writer chose.
constexpr std::uint32_t kVersion = 536;
const QString kMainView = QStringLiteral("VIEW_TYPE_KNIT");

// Six canvases; `filled` gives them striped bitmaps to store.
class SixCanvasMachine : public stitchbed::CStitchbedType {
public:
    // The initialiser sets m_filled before the body calls InitCanvasList, which reads it. The call
    // has to stand here, because a virtual call made while the base constructor runs does not
    // reach this override.
    explicit SixCanvasMachine(bool filled) : m_filled(filled) { InitCanvasList(); }

protected:
    // Clearing first keeps the list at kCanvasCount entries however often this runs.
    void InitCanvasList() override {
        m_canvases.clear();
        for (int index = 0; index < kCanvasCount; ++index) {
            // Index 0 becomes VIEW_TYPE_KNIT, the same text as kMainView; index 1 becomes
            // VIEW_TYPE_1.
            const QString viewType = QStringLiteral("VIEW_TYPE_%1")
                                         .arg(index == 0 ? u"KNIT"_qs : QString::number(index));
            if (m_filled) {
                m_canvases.push_back(stripedCanvas(viewType, index, kCanvasHeight, 0));
            } else {
                m_canvases.push_back(std::make_unique<stitchbed::CanvasInfoTag>());
                m_canvases.back()->strViewType = viewType;
            }
        }
    }

private:
    bool m_filled;
};

void WriteAndRead(benchmark::State& state, Start start) {
    // Built once before the rounds, so striping its bitmaps is not timed, whereas the machine read
    // into is built anew in every round.
    SixCanvasMachine saved(true);
    RunRounds(state, start, [&] {
        platform::ArchiveWriter writer;
        saved.Serialize(writer, kVersion, kMainView, nullptr);
        SixCanvasMachine read(false);
        platform::ArchiveReader reader(writer.data());
        read.Serialize(reader, kVersion, kMainView, nullptr);
        benchmark::DoNotOptimize(read.GetCanvasList());
    });
    countCanvasCells(state);
}

const ColdAndWarm Sections{"MachineSections", WriteAndRead, MemcpyCanvasCells, Aim::Ratio(5),
                           Aim::Ratio(20)};

}  // namespace
