#pragma once

// The workload of the pattern-document benchmarks: the flat machine with a
// 2000 x 10000 knit canvas and its other canvases, saved as a pattern, and
// that pattern open in its window as the editor shows it.
#include "app/document/PatternDocumentFile.h"
#include "app/document/PatternDocumentStore.h"
#include "app/document/TarvexDoc.h"
#include "app/looks/LookTable.h"
#include "app/views/PicView.h"
#include "app/window/ChildFrame.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/SixCanvases.h"
#include "flatmachine/VelmarType.h"
#include "machinebase/action/BaseActionPage.h"
#include "platform/presenter/MessagePresenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace vekbench {

// The flat machine with its five canvases filled, without a machine
// database: its boxes go to a presenter that keeps none.
class BenchMachine : public velmar::CVelmarType {
public:
    BenchMachine() : CVelmarType(QStringLiteral("Morvalt"), {}) {
        SetCanvasSize({kCanvasWidth, kCanvasHeight});
        m_canvases.clear();
        int index = 0;
        for (const char16_t* view :
             {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_FUNC_LINE",
              u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_PAT"}) {
            const bool knit = index < 2;
            auto canvas =
                stripedCanvas(QString::fromUtf16(view), index++, knit ? kCanvasHeight : 0, 1);
            if (canvas->isViewType(stitchbed::kViewTypeFuncLine)) {
                canvas->szCanvas = {106, kCanvasHeight};
                canvas->rcData = {0, 0, 106, kCanvasHeight};
                *canvas->pBitmap = canvas->pBitmap->copy(0, 0, 106, kCanvasHeight);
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

inline Document& TheDocument() {
    static Document* document = [] {
        platform::installMessagePresenter(std::make_unique<platform::RecordingPresenter>());
        return new Document;
    }();
    return *document;
}

// A file of that name in a folder of the benchmark's own.
inline QString PathOf(const QString& name) {
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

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

// The document saved once, as the editor saves it.
inline const QString& SavedPattern() {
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

// The size of the pattern's window.
inline constexpr QSize kWindowSize{1200, 900};

// The window's worth of pixels drawn as they are, `frames` times a round:
// one blit of the viewport for each frame a round shows.
inline void DrawWindowImages(benchmark::State& state, Start start, int frames) {
    QImage source(kWindowSize, QImage::Format_RGB32);
    source.fill(qRgb(40, 200, 20));
    QImage target(kWindowSize, QImage::Format_RGB32);
    RunRounds(state, start, [&] {
        for (int frame = 0; frame < frames; ++frame) {
            QPainter painter(&target);
            painter.drawImage(0, 0, source);
            painter.end();
            benchmark::ClobberMemory();
        }
    });
}

inline void DrawWindowImage(benchmark::State& state, Start start) {
    DrawWindowImages(state, start, 1);
}

// The editor's default look, installed for the application once, so that
// windows are drawn as a new user sees them.
struct EditorLook {
    EditorLook() {
        static const bool installed = [] {
            QApplication::setStyle(tarvex::MakeLookStyle(tarvex::kDefaultLook).release());
            return true;
        }();
        static_cast<void>(installed);
    }
};

// A saved pattern open in its window, as the editor shows it in its default
// look: tabs, rulers, mirror and function-line views.
struct OpenPatternWindow {
    explicit OpenPatternWindow(const QString& path = SavedPattern()) : window(document) {
        window.resize(kWindowSize);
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

    EditorLook look;
    tarvex::CTarvexDoc document{{nullptr, QStringLiteral(VEK_PROGRAM_FOLDER), nullptr}};
    tarvex::CChildFrame window;
    tarvex::CPicView* view = nullptr;
};

}  // namespace vekbench
