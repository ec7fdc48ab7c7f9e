// Saving and opening a pattern document of a 2000 x 10000 knit canvas and
// the flat machine's other canvases, against writing and reading the same
// number of bytes as one plain file; and opening it in the editor, from the
// open call to the first painted frame of its first view, with its machine
// bound from the program folder, against reading the file's bytes; and a
// scroll by a page in the open window, against the view's own repaint.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/ShownPattern.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/support/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using namespace vekbench;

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
                                   PlainFileRoundTrip, vekbench::Aim::Ratio(3)};

void OpenToFirstFrame(benchmark::State& state, Start start) {
    const EditorLook look;
    const QString& path = SavedPattern();
    vekbench::RunRounds(state, start, [&] {
        tarvex::CTarvexDoc document({nullptr, QStringLiteral(VEK_PROGRAM_FOLDER), nullptr});
        tarvex::CChildFrame window(document);
        window.resize(kWindowSize);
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
                                    ReadPatternBytes, vekbench::Aim::Seconds(1)};
const vekbench::WarmOnly WindowScroll{"PatternWindowScroll", ScrollInWindow, RepaintView,
                                      vekbench::Aim::Ratio(3)};

}  // namespace
