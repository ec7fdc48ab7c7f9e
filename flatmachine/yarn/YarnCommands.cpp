// Flat Machine > "Auto Copy Density", "Display Yarn Stop" and "Yarn Split".

#include "flatmachine/yarn/YarnCommands.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/yarn/DensityCopy.h"
#include "flatmachine/yarn/Yarn2WeaveModeDlg.h"
#include "flatmachine/yarn/YarnFillDlg.h"
#include "flatmachine/yarn/YarnFillPlan.h"
#include "flatmachine/yarn/YarnPosSetDlg.h"
#include "flatmachine/yarn/YarnSplitDlg.h"
#include "flatmachine/yarn/YarnStopDisplay.h"

#include "compiler/assist/CompileAssist.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

namespace velmar {
namespace {

constexpr int kDensityIndicator = 8;
constexpr int kCarrierIndicator = 14;
constexpr int kWeaveModeIndicator = 13;

QString PositionFaultText(int carrier) {
    // The number goes in after the translation, because the text with its %d is the key looked up.
    return CLanguageHelper::GetLangString(u"yarn(%d) position err."_qs)
        .replace(u"%d"_qs, QString::number(carrier));
}

}  // namespace

bool CVelmarType::ExecuteCopyDensity(CommandHost& host) {
    std::array<const stitchbed::CanvasInfoTag*, 1> canvas{};
    if (FindReadableCanvases(*this, std::array{stitchbed::kViewTypeFuncLine}, canvas) !=
        CanvasLookup::Readable) {
        return false;
    }
    // A deep copy, so the canvas's own image stays untouched and the change reaches the document
    // through the host's paste.
    QImage copy = canvas[0]->pBitmap->copy();
    if (copy.isNull()) {
        return false;
    }
    CopyDensity(copy);
    // The copy has the size of the whole function line, hence the paste at 0, 0.
    host.PasteBitmap({.bitmap = std::move(copy),
                      .viewType = stitchbed::kViewTypeFuncLine.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {0, 0}});
    host.SelectFuncIndicator(kDensityIndicator);
    host.SetModified();
    return true;
}

bool CVelmarType::ExecuteDisplayYarnStop(CommandHost& host) {
    // The order fixes the indices below: canvases[0] is the function line and canvases[1] the knit
    // canvas, while TraceYarnStops takes the knit bitmap first.
    constexpr std::array kCanvases{stitchbed::kViewTypeFuncLine, kViewTypeKnit};
    std::array<const stitchbed::CanvasInfoTag*, kCanvases.size()> canvases{};
    if (FindReadableCanvases(*this, kCanvases, canvases) != CanvasLookup::Readable) {
        return false;
    }
    // The outcome is one of three: a general fault, a carrier with a wrong position, or the marks
    // to paste. Nothing is pasted until both faults are ruled out.
    YarnStopOutcome outcome =
        TraceYarnStops(*canvases[1]->pBitmap, *canvases[0]->pBitmap,
                       std::span(m_yarns.m_yarnPos).first<kYarnStopCarriers>());
    if (const auto* fault = std::get_if<YarnStopFault>(&outcome)) {
        // This fault alone gets a message; the others end the command quietly.
        if (*fault == YarnStopFault::KnitMode) {
            prefsmith::Message(u"knitmode err."_qs);
        }
        return false;
    }
    if (const auto* fault = std::get_if<YarnPositionFault>(&outcome)) {
        prefsmith::Message(PositionFaultText(fault->carrier));
        return false;
    }
    // A reference, so the two images can be moved out one after the other. marks.top is a plain
    // number and stays valid for both pastes, which must start at the same row.
    YarnStopMarks& marks = std::get<YarnStopMarks>(outcome);
    host.PasteBitmap({.bitmap = std::move(marks.knitRows),
                      .viewType = kViewTypeKnit.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {0, marks.top}});
    host.PasteFuncBitmap(std::make_unique<QImage>(std::move(marks.directions)),
                         {.typeId = funcline::kYarnDirection.typeId,
                          .subIndex = funcline::kYarnDirection.subIndex,
                          .row = marks.top});
    host.SetModified();
    return true;
}

// Finds the function line and the rows a command works on. The range starts as the whole canvas
// and is handed to the host, which can replace it with the marked one. Null means no canvas, no
// bitmap or an empty range, and the callers then stop before opening a dialog.
const stitchbed::CanvasInfoTag* CVelmarType::MarkedFuncLineRows(CommandHost& host,
                                                                platform::Rect& range) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, stitchbed::kViewTypeFuncLine.toString()) ||
        CellBitmap(*canvas) == nullptr) {
        return nullptr;
    }
    range = canvas->rcData;
    host.GetRangeRect(stitchbed::kViewTypeFuncLine.toString(), range);
    // A range may have been marked upwards; the callers go from top to bottom and need top to be
    // the smaller.
    range = range.normalized();
    return range.height() == 0 ? nullptr : canvas;
}

// Null covers a missing canvas, a cancelled dialog and a column that could not be made. The caller
// gets the rows through `range`, as the returned image doesn't say where it belongs.
std::unique_ptr<QImage> CVelmarType::ExecuteYarnSplit(CommandHost& host, platform::Rect& range) {
    const stitchbed::CanvasInfoTag* canvas = MarkedFuncLineRows(host, range);
    if (canvas == nullptr) {
        return nullptr;
    }
    const QImage& funcLine = *canvas->pBitmap;
    const stitchbed::FuncLineItem* item = funcline::FindItem(*canvas, funcline::kCarrier);
    // -1 stands for a function line without a carrier item.
    const int column = item != nullptr ? item->rcColumn.left : -1;
    YarnSplitMap split = CollectSplitCarriers(funcLine, column, range.top, range.bottom);
    CYarnSplitDlg dialog(split);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    QImage second = SplitCarrierColumn(funcLine, column, range.top, range.bottom, split);
    return second.isNull() ? nullptr : std::make_unique<QImage>(std::move(second));
}

bool SplitYarns(VelmarContext& context, CommandHost& host) {
    constexpr int kSplitCarrierIndicator = 15;
    platform::Rect range;
    // Run in a statement of its own, before the form below is filled, because range.top is not set
    // until the split has returned.
    std::unique_ptr<QImage> second = context.machine.ExecuteYarnSplit(host, range);
    return RunBitmapCommand(host, {.bitmap = std::move(second),
                                   .where = {.typeId = funcline::kSplitCarrierA.typeId,
                                             .subIndex = funcline::kSplitCarrierA.subIndex,
                                             .row = range.top},
                                   .indicator = kSplitCarrierIndicator});
}

bool CVelmarType::ExecuteYarnFill(CommandHost& host) {
    using compile::CCompileAssist;
    // The dialog needs nothing from the pattern, so it comes before the canvas is looked up;
    // without a readable function line, OK then changes nothing.
    CYarnFillDlg dialog;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, stitchbed::kViewTypeFuncLine.toString()) ||
        CellBitmap(*canvas) == nullptr) {
        return false;
    }
    // The plan covers the columns from the carrier to the second split carrier. The block comes
    // back with its own top row, which need not be the start row's number.
    YarnFillBlock block = FillYarnPlan(
        *canvas->pBitmap, static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kCarrier)),
        static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kSplitCarrierB)), dialog.Table(),
        dialog.StartRow());
    if (block.cells.isNull()) {
        return false;
    }
    host.PasteBitmap({.bitmap = std::move(block.cells),
                      .viewType = stitchbed::kViewTypeFuncLine.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {static_cast<int>(CCompileAssist::GetFuncOffset(funcline::kCarrier)),
                                block.top}});
    host.SelectFuncIndicator(kCarrierIndicator);
    host.SetModified();
    return true;
}

bool CVelmarType::ExecuteYarn2WeaveMode(CommandHost& host) {
    platform::Rect range;
    const stitchbed::CanvasInfoTag* canvas = MarkedFuncLineRows(host, range);
    if (canvas == nullptr) {
        return false;
    }
    const QImage& funcLine = *canvas->pBitmap;
    const WeaveModeColumns columns = FuncLineWeaveModeColumns();
    Yarn2WeaveModeMap modes;
    // Only the keys matter here: each carrier found in the marked rows gets an entry with no
    // modes, and so a row in the dialog.
    for (const auto& [carrier, self] :
         CollectSplitCarriers(funcLine, columns.first + columns.carrier, range.top, range.bottom)) {
        modes[carrier] = {};
    }
    CYarn2WeaveModeDlg dialog(modes);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // After OK `modes` holds just the chosen carriers, no longer all those found. Rows with
    // another carrier keep it in the block.
    QImage block = WeaveModeBlock(funcLine, columns, range.top, range.bottom, modes);
    if (block.isNull()) {
        return false;
    }
    host.PasteBitmap({.bitmap = std::move(block),
                      .viewType = stitchbed::kViewTypeFuncLine.toString(),
                      .embed = 1,
                      .pasteMode = 0,
                      .point = {columns.first, range.top}});
    host.SelectFuncIndicator(kWeaveModeIndicator);
    host.SetModified();
    return true;
}

bool CVelmarType::ExecuteYarnPosition(CommandHost& host) {
    CYarnPosSetDlg dialog(m_pConnection, m_yarns.m_yarnPos);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The dialog's positions replace the machine's after OK and not before, so Cancel leaves them
    // alone. OK marks the document modified even when no position differs.
    m_yarns.m_yarnPos = dialog.YarnPositions();
    host.SetModified();
    return true;
}

}  // namespace velmar
