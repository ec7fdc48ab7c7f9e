/*
 * Draws a glove by sending one GlovesRowWriter through the row 0 marks and then through the stages
 * in knitting order. Generate first refuses a shape that breaks the rules and makes two empty
 * canvases; the writer then carries the current row from stage to stage. A stage that returns
 * false ends the drawing. When the rows ran out, RowsTaken runs the same steps again with a
 * counting writer to learn how many the whole glove takes.
 */
#include "flatmachine/craft/gloves/CraftGlovesGenerator.h"

#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/gloves/GlovesRowWriter.h"
#include "flatmachine/craft/gloves/GlovesStages.h"

#include <QList>
#include <QRgb>

namespace velmar {
namespace {

constexpr std::uint8_t kEdgeMark = 255;

// An 8-bit canvas of empty cells. Its grey colour table only makes it a
// whole indexed image; whoever shows it gives it the machine's palette.
QImage emptyCanvas(QSize size) {
    // An empty size gives a null image, which CreateCanvases treats like a failed allocation.
    if (size.isEmpty()) {
        return {};
    }
    QImage canvas(size, QImage::Format_Indexed8);
    if (canvas.isNull()) {
        return {};
    }
    QList<QRgb> greys(256);
    for (int index = 0; index < greys.size(); ++index) {
        greys[index] = qRgb(index, index, index);
    }
    canvas.setColorTable(greys);
    // A new QImage's pixels are uninitialised, so the empty cells must be written.
    canvas.fill(0);
    return canvas;
}

// Row 0: the first-row flags and the two edge marks of the pattern.
void firstRowMarks(GlovesRowWriter& rows) {
    const tagCraftGlovesData& data = rows.Data();
    for (const funcline::ItemId item :
         {funcline::kKnittingSpeed, funcline::kTakeOutSide, funcline::kPageGroup}) {
        rows.SetFuncValue(item, 1);
    }
    rows.PutCells(data.PatternWidth - 1, kEdgeMark, 1);
    // With StartNeedle 10, a thumb of 14 and a four-finger palm of 48 this is column 10 + 2 * 62 +
    // 8 = 142, the last of the 143 columns that ValidateCraftGloves reckons for this layout.
    rows.PutCells(
        data.StartNeedle +
            2 * (data.Part(GlovesPart::Thumb).Width + data.Part(GlovesPart::FourFingerPalm).Width) +
            8,
        kEdgeMark, 1);
}

// The stages in knitting order, up to the one that stops.
CraftGlovesStatus drawStages(GlovesRowWriter& rows) {
    const GlovesPositions at = GlovesStagePositions(rows.Data());
    const bool fingersAndPalms =
        DrawFinger(rows, at, GlovesPart::LittleFinger, false) &&
        DrawFinger(rows, at, GlovesPart::RingFinger, true) &&
        DrawFinger(rows, at, GlovesPart::MiddleFinger, true) &&
        DrawFinger(rows, at, GlovesPart::IndexFinger, true) && DrawFourFingerPalm(rows, at) &&
        DrawFinger(rows, at, GlovesPart::Thumb, true) && DrawFiveFingerPalm(rows, at);
    if (!fingersAndPalms) {
        return CraftGlovesStatus::RowsOutOfRange;
    }
    // DrawRibbing would return false for such a type too; testing it here keeps it from being
    // reported as a lack of rows.
    if (rows.Data().RibbingType > Ribbing2x2) {
        return CraftGlovesStatus::RibbingType;
    }
    if (!DrawRibbing(rows, at) || !DrawClosing(rows, at)) {
        return CraftGlovesStatus::RowsOutOfRange;
    }
    rows.MarkLastRow();
    return CraftGlovesStatus::Drawn;
}

}  // namespace

QString CraftGlovesResult::Message() const {
    switch (status) {
        case CraftGlovesStatus::Drawn:
        case CraftGlovesStatus::RibbingType:
            return {};
        case CraftGlovesStatus::ShapeRefused:
            return QString::fromLatin1(CraftGlovesShapeMessage(shape));
        case CraftGlovesStatus::OutOfMemory:
            return u"out of memory"_qs;
        case CraftGlovesStatus::RowsOutOfRange:
            return RowsOutOfRangeMessage(rowsNeeded, knitSize);
    }
    return {};
}

CraftGlovesGenerator::CraftGlovesGenerator(const tagCraftGlovesData& data,
                                           const tagCraftGlovesSettings& settings)
    : m_data(data), m_settings(settings) {}

// If either canvas fails, both are dropped, so Knit and FuncLine never show one without the other.
bool CraftGlovesGenerator::CreateCanvases(QSize knitSize, QSize funcLineSize) {
    m_knit = emptyCanvas(knitSize);
    m_funcLine = emptyCanvas(funcLineSize);
    if (m_knit.isNull() || m_funcLine.isNull()) {
        m_knit = {};
        m_funcLine = {};
        return false;
    }
    return true;
}

CraftGlovesResult CraftGlovesGenerator::Generate(QSize knitSize, QSize funcLineSize) {
    // Dropping the old images first means a refused glove leaves null images, not the previous
    // drawing.
    m_knit = {};
    m_funcLine = {};
    if (const auto shape = CheckCraftGlovesShape(m_data); shape != CraftGlovesShapeCheck::Passed) {
        return {.status = CraftGlovesStatus::ShapeRefused, .shape = shape};
    }
    if (!CreateCanvases(knitSize, funcLineSize)) {
        return {.status = CraftGlovesStatus::OutOfMemory};
    }
    GlovesRowWriter rows(m_data, m_settings, LockedCanvas::Of(m_knit),
                         LockedCanvas::Of(m_funcLine));
    firstRowMarks(rows);
    // Braced initialisers run in order, so the stages have advanced the writer before Row() is
    // read.
    CraftGlovesResult result{.status = drawStages(rows), .rows = rows.Row(), .knitSize = knitSize};
    if (result.status == CraftGlovesStatus::RowsOutOfRange) {
        result.rowsNeeded = RowsTaken();
    }
    return result;
}

int CraftGlovesGenerator::RowsTaken() const {
    GlovesRowWriter counter = GlovesRowWriter::Counting(m_data, m_settings);
    firstRowMarks(counter);
    drawStages(counter);
    return counter.Row();
}

}  // namespace velmar
