/*
 * Adds to the pattern view a top margin for the second column and, for the function-line view, the
 * choice of an item, its value menu and the writing of the chosen values. A right click notes the
 * item and row through SelectItemAt, and OnFuncLineCommand later writes to that noted pair, so the
 * selection has to come first. The items are fetched from the document at each use instead of
 * being kept, which is why the noted index is checked against the current list before a command is
 * carried out.
 */
#include "app/views/MirrorView.h"

#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/FuncLineValues.h"
#include "language/LanguageHelper.h"
#include "machinebase/funclines/FuncLineCommand.h"
#include "settings/calculators/CalculatorDlg.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace tarvex {
namespace {

// Handed to ResolveFuncLineCommand as its way to ask for a number. The entry starts at the
// minimum, and a dialog that is not confirmed gives no value.
std::optional<int> AskOnCalculator(const QString& caption, int minimum, int maximum) {
    int value = minimum;
    if (!prefsmith::DoCalculator(caption, minimum, maximum, &value, false)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CMirrorView::CMirrorView(QWidget* parent) : CPicView(parent) {}

// The margin adds up over calls, so 10 and then 5 give 15. setViewportMargins replaces the old
// margin, hence the running sum.
void CMirrorView::AddMarginY(int pixels) {
    m_nMarginY += pixels;
    setViewportMargins(0, m_nMarginY, 0, 0);
}

CFuncView::CFuncView(QWidget* parent) : CMirrorView(parent) {
    // A client width of room on the right, so that the last type can be
    // scrolled to the left edge.
    SetZoomMargin({-1, 3});
    // Scrolling by hand leaves the type the indicator had brought into view.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        // actionTriggered reports slider actions such as dragging or paging, not setValue, so
        // scrolling done by code through setValue does not clear the indicator.
        if (CTarvexDoc* document = GetTarvexDoc()) {
            document->SelectFuncIndicator(-1, false);
        }
    });
}

void CFuncView::NotifyRulers(RulerNotice::Kind kind, QPoint cursor) {
    if (kind != RulerNotice::kHorizontalScroll) {
        CMirrorView::NotifyRulers(kind, cursor);
    }
}

// Empty without a document, a machine or a canvas for the page, so callers can search the result
// without testing for these. The span only refers to the canvas's items and must not outlive them.
std::span<const stitchbed::FuncLineItem> CFuncView::Items() const {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr && document->GetStitchbed() != nullptr
            ? document->GetCanvasInfo(GetPageIndex())
            : nullptr;
    return canvas != nullptr ? canvas->funcItemsInUse()
                             : std::span<const stitchbed::FuncLineItem>();
}

bool CFuncView::SelectItemAt(QPoint cell) {
    const int item = FindFuncLineItem(Items(), cell);
    if (item < 0) {
        return false;
    }
    m_nSelectedItem = item;
    m_nSelectedRow = cell.y();
    return true;
}

void CFuncView::OnContextMenu(QPoint client) {
    if (CanCancel()) {
        EditCancel(false);
        return;
    }
    // A match also proves that the document and its machine exist, since Items() is empty without
    // them; the calls below rely on that.
    if (!SelectItemAt(ClientToDoc(client))) {
        return;
    }
    const QString typeName = Items()[static_cast<std::size_t>(m_nSelectedItem)].strTypeName;
    QMenu* menu = GetTarvexDoc()->GetStitchbed()->GetFuncLineMenu(GetViewType(), typeName,
                                                                  stitchbed::kFuncLineMenuBase);
    if (menu == nullptr) {
        return;
    }
    // exec returns only when the menu closes, with null if it was dismissed. The command id
    // travels in the action's data.
    if (const QAction* chosen = menu->exec(viewport()->mapToGlobal(client))) {
        OnFuncLineCommand(chosen->data().toUInt());
    }
}

void CFuncView::OnFuncLineCommand(std::uint32_t id) {
    const auto items = Items();
    // This can be called without an earlier selection, or after the list became shorter. Passing
    // the test also means that a document and a machine are there, as the lines below need.
    if (m_nSelectedItem < 0 || static_cast<std::size_t>(m_nSelectedItem) >= items.size()) {
        return;
    }
    CTarvexDoc* document = GetTarvexDoc();
    const std::optional<FuncLineCommandResult> result =
        ResolveFuncLineCommand(id, items[static_cast<std::size_t>(m_nSelectedItem)].strTypeName,
                               *document->GetStitchbed(), AskOnCalculator);
    if (!result) {
        return;
    }
    // The cells of one choice are one step to undo.
    std::vector<sketchkit::ViewBitmapTag> cells;
    // A write whose offset leads out of the selected type gives no cell and is dropped, while the
    // others still land.
    for (const FuncLineWrite& write : result->writes) {
        if (std::optional<sketchkit::ViewBitmapTag> cell =
                ItemValueCell(write.offset, write.value)) {
            cells.push_back(std::move(*cell));
        }
    }
    if (!cells.empty()) {
        DoPaste(cells);
    }
    if (FrameServices* frame = document->GetFrame()) {
        frame->SelectColor(result->value);
        frame->SelectToolById(kLineToolCommand);
    }
    document->SetModifiedFlag(true);
}

std::optional<sketchkit::ViewBitmapTag> CFuncView::ItemValueCell(int offset, std::uint8_t value) {
    CTarvexDoc* document = GetTarvexDoc();
    const std::optional<int> column = FuncLineTargetColumn(Items(), m_nSelectedItem, offset);
    // This test has to stay ahead of the palette lookup: a column is found only when there is a
    // document with a machine.
    if (!column || m_nSelectedRow < 0) {
        return std::nullopt;
    }
    const stitchbed::CanvasPalette* palette =
        document->GetStitchbed()->GetCanvasPalette(GetViewType());
    QImage cell(1, 1, QImage::Format_Indexed8);
    if (palette != nullptr) {
        cell.setColorTable(palette->colorTable());
    }
    // The pixel holds the value itself as its code; the colour table only decides how it looks.
    cell.scanLine(0)[0] = value;
    // The rectangle's right and bottom edges are exclusive: column 7 and row 20 give 7, 20, 8, 21,
    // a single cell.
    return sketchkit::ViewBitmapTag{
        .view = this,
        .rect = {*column, m_nSelectedRow, *column + 1, m_nSelectedRow + 1},
        .bitmap = cell};
}

void CFuncView::StepFuncType(bool backwards) {
    CTarvexDoc* document = GetTarvexDoc();
    if (document == nullptr) {
        return;
    }
    // The entries are worked out once, before the first move, so a scroll set off by a move cannot
    // change which items were matched. Several matched items move the indicator one after the
    // other.
    for (const int entry : StepFuncTypeEntries(Items(), ClientToDoc(QPoint(0, 0)), backwards)) {
        document->MoveFuncIndicator(entry);
    }
}

void CFuncView::keyPressEvent(QKeyEvent* event) {
    // Left steps back and Right steps on. Both keys end here and do not reach the base view's
    // handling.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        StepFuncType(event->key() == Qt::Key_Left);
        return;
    }
    CMirrorView::keyPressEvent(event);
}

}  // namespace tarvex
