/*
 * Copies cells of the current canvases into the newly drawn ones, one line at a time. Keep checks
 * that the sources can be read, KeepFrom picks the body row that receives the design's centre row,
 * and KeepKnitRegion walks the new lines with one fixed shift for rows and one for columns. The
 * body must be drawn first, because only plain front and back knit cells take a new stitch.
 */
#include "flatmachine/craft/generator/CraftCxKeepKnit.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

// The cells of a current canvas, read only.
struct SourceCanvas {
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    const std::uint8_t* bytes = nullptr;

    // The result borrows the image's pixels, so the image must outlive it. Anything but an 8-bit
    // indexed image gives null bytes and a size of 0, for which Has is false everywhere.
    static SourceCanvas Of(const QImage* image) {
        if (image == nullptr || image->isNull() || image->format() != QImage::Format_Indexed8) {
            return {};
        }
        return {image->width(), image->height(), image->bytesPerLine(), image->constBits()};
    }
    bool IsOpen() const { return bytes != nullptr; }
    bool Has(int line, int column) const {
        return line >= 0 && line < height && column >= 0 && column < width;
    }
    std::uint8_t At(int line, int column) const { return bytes[stride * line + column]; }
};

// The loop runs over the knit canvas's size, so intarsia and jacquard test their own before a
// write.
bool HasCell(const LockedCanvas& canvas, int line, int column) {
    return canvas.HasLine(line) && column >= 0 && column < canvas.width;
}

constexpr int kNeckKnitCenterFromTop = 1;
constexpr int kNeckKnitCenterFromClip = 2;

}  // namespace

// From the clip, rows 121 and 118 give 120, while two clip rows of 0 or 1 fall back to the body's
// first row. From the top, 300 rows with a left neck of 60 give 240, or 239 with a dummy neck.
int CraftCxKeepKnit::KeepFrom(int bodyRow, int top, const tagCraftCxSideState& left,
                              const tagCraftCxSideState& right) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int centre = m_run.Setting(CraftCxNeckKnitCenter);
    if (centre == kNeckKnitCenterFromClip) {
        const int clip = std::max(left.ClipRow, right.ClipRow) - 1;
        return clip < 1 ? bodyRow : clip;
    }
    if (!f.IsNoNeck() && centre == kNeckKnitCenterFromTop) {
        const int neck = m_run.Totals().GetPartRows(PartLeftNeck, 0);
        return top - neck - (f.IsDummyNeck() ? 1 : 0);
    }
    return bodyRow;
}

void CraftCxKeepKnit::Keep(int bodyRow, const tagCraftCxSideState& left,
                           const tagCraftCxSideState& right) const {
    const CraftCxCurrentCanvases& current = m_run.Current();
    // All or nothing: one unreadable canvas leaves the generated piece as it is, even when
    // KeepIntarsia is off.
    for (const QImage* image :
         {current.knit, current.intarsia, current.jacquard, current.funcLine}) {
        if (!SourceCanvas::Of(image).IsOpen()) {
            return;
        }
    }
    const int top = std::max(left.EndRow, right.EndRow);
    KeepKnitRegion(bodyRow, top, KeepFrom(bodyRow, top, left, right), left.ClipRow, right.ClipRow);
}

void CraftCxKeepKnit::KeepKnitRegion(int d, int t, int keepFrom, int f, int g) const {
    const CraftCxCurrentCanvases& current = m_run.Current();
    const SourceCanvas knitSource = SourceCanvas::Of(current.knit);
    const SourceCanvas intarsiaSource = SourceCanvas::Of(current.intarsia);
    const SourceCanvas jacquardSource = SourceCanvas::Of(current.jacquard);
    const SourceCanvas funcSource = SourceCanvas::Of(current.funcLine);
    const tagCraftCxFields& fields = m_run.Fields();
    // A centre of 0 counts as 1.
    const int centreRow = std::max(fields.KnitCenterRow, 1);
    const int centreCol = std::max(fields.KnitCenterCol, 1);
    const std::uint8_t tuck0 = m_run.Colors().GetTuckColor(0, true);
    const std::uint8_t tuck1 = m_run.Colors().GetTuckColor(1, true);
    const LockedCanvas& knit = m_run.Knit();
    // Every neighbour test reads the knit canvas as it stood before.
    std::vector<std::uint8_t> q(static_cast<std::size_t>(knit.stride * knit.height));
    // The loop writes in place and has already passed the cells to the left and above. Read live,
    // a blank or tuck copied from the design would look like an edge of the piece.
    std::copy_n(knit.bytes, q.size(), q.begin());
    const auto knitted = [&](int line, int column) {
        const std::uint8_t cell = q[static_cast<std::size_t>(knit.stride * line + column)];
        return cell != 0 && cell != tuck0 && cell != tuck1;
    };
    const int h = knit.height;
    const int w = knit.width;
    // With 101 needles from column 10 and a centre column of 60 the shift is -1, so the middle
    // needle in column 60 reads source column 59, the 60th cell.
    const int columnShift = centreCol - (m_run.StartNeedles() + 1) / 2 - m_run.Values().BaseColumn;
    const int firstFunc =
        static_cast<int>(compile::CCompileAssist::GetFuncOffset(funcline::kPackageDefinition));
    const int endFunc =
        static_cast<int>(compile::CCompileAssist::GetFuncOffset(funcline::kInsertedRow));
    const LockedCanvas& funcLine = m_run.FuncLine();
    for (int i = std::max(h - t, 0); i <= std::min(h - d - 1, h - 1); ++i) {
        const int sourceLine = i + keepFrom - centreRow + 1;
        const int row = h - i;
        const int leftMargin = row < f ? fields.MarginHorzDown : fields.MarginHorzUp;
        const int rightMargin = row < g ? fields.MarginHorzDown : fields.MarginHorzUp;
        const int v = fields.MarginVert;
        for (int j = 0; j < w; ++j) {
            const int sourceColumn = j + columnShift;
            std::uint8_t& cell = knit.Line(i)[j];
            const bool knittedHere = q[static_cast<std::size_t>(knit.stride * i + j)] != 0;
            // A margin tests the one cell at its distance, not those between: with a left margin
            // of 3, column 10 needs a knitted cell in column 7. A margin of 0 skips its test. The
            // vertical margin looks upwards only.
            if ((cell == kFrontKnitCode || cell == kBackKnitCode) &&
                knitSource.Has(sourceLine, sourceColumn) &&
                (leftMargin == 0 || (j >= leftMargin && knitted(i, j - leftMargin))) &&
                (rightMargin == 0 || (j + rightMargin < w && knitted(i, j + rightMargin))) &&
                (v == 0 || (i - (h - t) >= v && knitted(i - v, j)))) {
                cell = knitSource.At(sourceLine, sourceColumn);
            }
            // These two follow any drawn cell, tucks and margin cells included, even where the
            // knit cell keeps its own stitch.
            if (fields.KeepIntarsia != 0 && knittedHere) {
                if (intarsiaSource.Has(sourceLine, sourceColumn) &&
                    HasCell(m_run.Intarsia(), i, j)) {
                    m_run.Intarsia().Line(i)[j] = intarsiaSource.At(sourceLine, sourceColumn);
                }
                if (jacquardSource.Has(sourceLine, sourceColumn) &&
                    HasCell(m_run.Jacquard(), i, j)) {
                    m_run.Jacquard().Line(i)[j] = jacquardSource.At(sourceLine, sourceColumn);
                }
            }
        }
        if (sourceLine < 0 || sourceLine >= funcSource.height || !funcLine.HasLine(i)) {
            continue;
        }
        // The function-line values are copied whatever KeepIntarsia says; the column of
        // kInsertedRow itself is left out.
        for (int column = firstFunc; column < endFunc; ++column) {
            if (column < funcLine.width && column < funcSource.width) {
                funcLine.Line(i)[column] = funcSource.At(sourceLine, column);
            }
        }
    }
}

}  // namespace velmar
