// Expand Knit of a 2000 x 10000 pattern whose every row holds micro colours
// of a two-row UWD item (20000 rows come out), open in its window: from the
// command to the expanded canvases in the views, the save and the
// conversion included, against the compile library's conversion of the same
// saved document alone. Each round is undone outside the clock.
#include "app/document/FrameServices.h"
#include "app/frame/DocumentManager.h"
#include "app/frame/PluginMessages.h"
#include "app/tests/DocumentDoubles.h"
#include "bench/support/ShownPattern.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/exports/CompileImpl.h"
#include "platform/messages/WindowMessage.h"

#include <QToolBar>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace vekbench;

constexpr int kPatternRows = 10000;
// Room for the expansion: the conversion gives 20096 rows for 20000.
constexpr int kExpandCanvasRows = 20480;
constexpr std::uint8_t kMicro = 125;
constexpr std::uint32_t kExpandKnit = 42917;

std::unique_ptr<stitchbed::CanvasInfoTag> BlankCanvas(const QString& viewType, int width) {
    auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
    canvas->strViewType = viewType;
    canvas->szCanvas = {width, kExpandCanvasRows};
    canvas->rcData = {0, 0, width, kExpandCanvasRows};
    canvas->pBitmap = std::make_unique<QImage>(width, kExpandCanvasRows, QImage::Format_Indexed8);
    canvas->pBitmap->setColorTable(QList<QRgb>(256, 0xFF808080));
    canvas->pBitmap->fill(0);
    return canvas;
}

// Jersey whose every second needle is micro colour 125 on every row, each
// row naming UWD item 1, in which the micro knits two rows.
class MicroMachine : public velmar::CVelmarType {
public:
    MicroMachine() : CVelmarType(QStringLiteral("Morvalt"), {}) {
        SetCanvasSize({kCanvasWidth, kExpandCanvasRows});
        m_canvases.clear();
        for (const char16_t* view :
             {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_PAT"}) {
            m_canvases.push_back(BlankCanvas(QString::fromUtf16(view), kCanvasWidth));
        }
        m_canvases.push_back(BlankCanvas(stitchbed::kViewTypeFuncLine.toString(), 106));
        QImage& knit = *m_canvases.front()->pBitmap;
        QImage& funcLine = *m_canvases.back()->pBitmap;
        const auto column = [](std::uint32_t typeId, std::uint32_t group) {
            return static_cast<int>(compile::CCompileAssist::GetFuncOffset(typeId, group));
        };
        for (int row = 0; row < kPatternRows; ++row) {
            const int y = kExpandCanvasRows - 1 - row;
            uchar* cells = knit.scanLine(y);
            for (int x = 0; x < kCanvasWidth; ++x) {
                cells[x] = x % 2 == 0 ? kMicro : 1;
            }
            funcLine.scanLine(y)[column(2, 1)] = 1;
        }
        funcLine.scanLine(kExpandCanvasRows - kPatternRows)[column(20, 1)] = 1;
        std::vector<std::uint8_t>& uwd = UserMicros();
        uwd.assign(compile::UwdBlockBytes, 0);
        for (std::size_t uwdRow = 0; uwdRow < 2; ++uwdRow) {
            uwd[uwdRow * compile::UwdRowBytes + (kMicro - compile::FirstUserMicroColor)] = 1;
        }
    }
};

const QString& SavedMicroPattern() {
    static const QString path = [] {
        const QString saved = PathOf(QStringLiteral("MICRO.VEK"));
        MicroMachine machine;
        WithoutPageWindows parts;
        return tarvex::PatternDocumentStore::Save(saved, u"Velmar.dll"_qs, machine, parts)
                   ? saved
                   : QString();
    }();
    return path;
}

// The editor's main window as far as Expand Knit reaches it: the save of the
// open document and the plug-in's messages, answered as the editor answers
// them.
class ExpandWindow : public QWidget, private tarvex::DocumentManager {
public:
    explicit ExpandWindow(tarvex::CTarvexDoc& document) : m_document(document) {}

protected:
    void customEvent(QEvent* event) override {
        if (platform::WindowMessage* message = platform::WindowMessage::from(event)) {
            m_messages.handle(*message);
        }
    }

private:
    void newDocument() override {}
    void openDocument() override {}
    void openDocumentFile(const QString&) override {}
    bool saveAllModified() override { return true; }
    bool saveDocument() override { return m_document.DoFileSave(); }
    bool saveDocumentAs() override { return false; }
    void closeDocument() override {}
    void openRecentFile(int) override {}
    QStringList recentFiles() const override { return {}; }
    void autoSave() override {}
    tarvex::CTarvexDoc* activeDocument() const override { return &m_document; }

    tarvex::CTarvexDoc& m_document;
    vektest::RecordingFrame m_frame;
    tarvex::PluginMessages m_messages{*this, m_frame};
};

// The cells of a round are undone outside the clock, so rounds are run here
// rather than by RunRounds.
void ExpandKnitToViews(benchmark::State& state, Start /*warm*/) {
    OpenPatternWindow shown(SavedMicroPattern());
    tarvex::CPicView* view = shown.ViewOrSkip(state);
    if (view == nullptr) {
        return;
    }
    ExpandWindow window(shown.document);
    QToolBar bar;
    const auto expand = [&] {
        const bool expanded = shown.document.GetStitchbed()->ExecMachineMenu(
            kExpandKnit, &window, shown.document.GetPathName(), bar);
        if (!expanded || !view->CanUndo()) {
            state.SkipWithError("the pattern was not expanded");
        }
        return expanded;
    };
    if (!expand()) {
        return;
    }
    view->EditUndo(1);
    for (auto _ : state) {
        if (!expand()) {
            break;
        }
        state.PauseTiming();
        view->EditUndo(1);
        state.ResumeTiming();
    }
}

void ConvertSavedDocument(benchmark::State& state, Start start) {
    const QString& path = SavedMicroPattern();
    const compile::tagMachineCompileParameter record;
    RunRounds(state, start, [&] {
        compile::tagHcdBufferInfo buffers;
        if (path.isEmpty() || compile::CCompileImpl::CF_9(path, buffers, record) == 0) {
            state.SkipWithError("the pattern cannot be converted");
        }
        benchmark::DoNotOptimize(buffers.parts[compile::KnitImageSlot].data.get());
    });
}

const WarmOnly ExpandKnit{"ExpandKnitToViews", ExpandKnitToViews, ConvertSavedDocument,
                          Aim::Ratio(2)};

}  // namespace
