// Saving and opening a pattern document of a 2000 x 10000 knit canvas and
// the flat machine's other canvases, against writing and reading the same
// number of bytes as one plain file; and opening it in the editor, from the
// open call to the first painted frame of its first view, with its machine
// bound from the program folder, against reading the file's bytes; and a
// scroll by a page in the open window, against the view's own repaint.
#include "app/document/PatternDocumentFile.h"
#include "app/document/PatternDocumentStore.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/window/ChildFrame.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/SixCanvases.h"
#include "flatmachine/VelmarType.h"
#include "machinebase/action/BaseActionPage.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using vekbench::Start;

// The flat machine with its five canvases filled, without a machine
// database: its boxes go to a presenter that keeps none.
class BenchMachine : public velmar::CVelmarType {
public:
    BenchMachine() : CVelmarType(QStringLiteral("Morvalt"), {}) {
        SetCanvasSize({vekbench::kCanvasWidth, vekbench::kCanvasHeight});
        m_canvases.clear();
        int index = 0;
        for (const char16_t* view :
             {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_FUNC_LINE",
              u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_PAT"}) {
            const bool knit = index < 2;
            auto canvas = vekbench::stripedCanvas(QString::fromUtf16(view), index++,
                                                  knit ? vekbench::kCanvasHeight : 0, 1);
            if (canvas->isViewType(stitchbed::kViewTypeFuncLine)) {
                canvas->szCanvas = {106, vekbench::kCanvasHeight};
                canvas->rcData = {0, 0, 106, vekbench::kCanvasHeight};
                *canvas->pBitmap = canvas->pBitmap->copy(0, 0, 106, vekbench::kCanvasHeight);
            }
            m_canvases.push_back(std::move(canvas));
        }
    }
};

class Page : public stitchbed::CBaseActionPage {};

class Document : public tarvex::DocumentParts {
public:
    Document() { BuildViews(); }

    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine&) override {
        return &machine;
    }
    void BuildViews() override {
        for (const char16_t* page : {u"Work Parameters", u"View CNT"}) {
            pages.try_emplace(QString::fromUtf16(page));
        }
    }
    stitchbed::CBaseActionPage* WorkPageWindow(const QString& workName) override {
        const auto page = pages.find(workName);
        return page == pages.end() ? nullptr : &page->second;
    }

    BenchMachine machine;
    std::map<QString, Page> pages;
};

Document& TheDocument() {
    static Document* document = [] {
        platform::installMessagePresenter(std::make_unique<platform::RecordingPresenter>());
        return new Document;
    }();
    return *document;
}

QString PathOf(const QString& name) {
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

void DocumentRoundTrip(benchmark::State& state, Start start) {
    Document& document = TheDocument();
    const QString path = PathOf(QStringLiteral("pattern.VEK"));
    vekbench::RunRounds(state, start, [&] {
        const platform::StorageStatus saved =
            tarvex::PatternDocumentStore::Save(path, u"Velmar.dll"_qs, document.machine, document);
        if (!saved) {
            state.SkipWithError(qPrintable(saved.error()));
            return;
        }
        const auto opened = tarvex::PatternDocumentStore::Open(path, document);
        if (!opened) {
            state.SkipWithError(qPrintable(opened.error()));
        }
    });
}

// As many bytes as the document file holds.
void PlainFileRoundTrip(benchmark::State& state, Start start) {
    Document& document = TheDocument();
    const QString sized = PathOf(QStringLiteral("sized.VEK"));
    if (!tarvex::PatternDocumentStore::Save(sized, u"Velmar.dll"_qs, document.machine, document)) {
        state.SkipWithError("the document cannot be saved");
        return;
    }
    const QByteArray bytes(QFileInfo(sized).size(), 'x');
    const QString path = PathOf(QStringLiteral("plain.bin"));
    vekbench::RunRounds(state, start, [&] {
        if (!platform::writeFileAtomically(path, bytes)) {
            state.SkipWithError("the plain file cannot be written");
            return;
        }
        const auto read = platform::readRegularFile(path, bytes.size());
        benchmark::DoNotOptimize(std::get_if<QByteArray>(&read));
    });
}

const vekbench::WarmOnly RoundTrip{"PatternDocumentSaveAndOpen", DocumentRoundTrip,
                                   PlainFileRoundTrip};

// The flat machine's work pages have no windows in the editor yet, so the
// editor's documents hold no page data.
class WithoutPageWindows : public tarvex::DocumentParts {
public:
    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine&) override {
        return nullptr;
    }
    void BuildViews() override {}
    stitchbed::CBaseActionPage* WorkPageWindow(const QString&) override { return nullptr; }
};

const QString& SavedPattern() {
    static const QString path = [] {
        const QString saved = PathOf(QStringLiteral("SHOWN.VEK"));
        WithoutPageWindows parts;
        return tarvex::PatternDocumentStore::Save(saved, u"Velmar.dll"_qs, TheDocument().machine,
                                                  parts)
                   ? saved
                   : QString();
    }();
    return path;
}

void OpenToFirstFrame(benchmark::State& state, Start start) {
    const QString& path = SavedPattern();
    vekbench::RunRounds(state, start, [&] {
        tarvex::CTarvexDoc document({nullptr, QStringLiteral(VEK_PROGRAM_FOLDER), nullptr});
        tarvex::CChildFrame window(document);
        window.resize(1200, 900);
        if (path.isEmpty() || !document.OnOpenDocument(path)) {
            state.SkipWithError("the pattern cannot be opened");
            return;
        }
        window.show();
        tarvex::CPicView* view = document.GetActivePicView();
        if (view == nullptr) {
            state.SkipWithError("the pattern has no view");
            return;
        }
        const QImage frame = view->viewport()->grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
    });
}

void ReadPatternBytes(benchmark::State& state, Start start) {
    const QString& path = SavedPattern();
    const qint64 size = QFileInfo(path).size();
    vekbench::RunRounds(state, start, [&] {
        const auto read = platform::readRegularFile(path, size);
        benchmark::DoNotOptimize(std::get_if<QByteArray>(&read));
    });
}

// The pattern open in its window, as the editor shows it: tabs, rulers,
// mirror and function-line views.
struct OpenPatternWindow {
    OpenPatternWindow() : window(document) {
        window.resize(1200, 900);
        const QString& path = SavedPattern();
        if (path.isEmpty() || !document.OnOpenDocument(path)) {
            return;
        }
        window.show();
        view = document.GetActivePicView();
        QCoreApplication::processEvents();
    }

    // The pattern view; null, the benchmark skipped, when it cannot be opened.
    tarvex::CPicView* ViewOrSkip(benchmark::State& state) const {
        if (view == nullptr) {
            state.SkipWithError("the pattern cannot be opened");
        }
        return view;
    }

    tarvex::CTarvexDoc document{{nullptr, QStringLiteral(VEK_PROGRAM_FOLDER), nullptr}};
    tarvex::CChildFrame window;
    tarvex::CPicView* view = nullptr;
};

// A scroll of the view by a page, with everything that paints after it:
// the view, its rulers, its scroll bars and the views that follow it.
void ScrollInWindow(benchmark::State& state, Start start) {
    const OpenPatternWindow shown;
    tarvex::CPicView* view = shown.ViewOrSkip(state);
    if (view == nullptr) {
        return;
    }
    const int page = view->viewport()->height();
    bool down = true;
    vekbench::RunRounds(state, start, [&] {
        const QPoint at = view->GetScrollPosition();
        view->ScrollToPosition({at.x(), down ? at.y() + page : at.y() - page});
        down = !down;
        QCoreApplication::processEvents();
    });
}

// The view's own repaint, without anything that follows a scroll.
void RepaintView(benchmark::State& state, Start start) {
    const OpenPatternWindow shown;
    tarvex::CPicView* view = shown.ViewOrSkip(state);
    if (view == nullptr) {
        return;
    }
    vekbench::RunRounds(state, start, [&] { view->viewport()->repaint(); });
}

const vekbench::WarmOnly FirstFrame{"PatternDocumentOpenToFirstFrame", OpenToFirstFrame,
                                    ReadPatternBytes};
// Aim: within 3 x the view's own repaint.
const vekbench::WarmOnly WindowScroll{"PatternWindowScroll", ScrollInWindow, RepaintView};

}  // namespace
