#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/draw/FuncLineWriter.h"
#include "flatmachine/craft/draw/LockedCanvas.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>

namespace stitchbed {
struct CanvasInfoTag;
}

namespace velmar {

// The document's canvases as they stand, which Keep Knit copies from; any may
// be missing.
struct CraftCxCurrentCanvases {
    const QImage* knit = nullptr;
    const QImage* intarsia = nullptr;
    const QImage* jacquard = nullptr;
    const QImage* funcLine = nullptr;
};

// The four canvases a generation draws into, held open for it, and the
// function-line canvas's record, whose items name its columns.
struct CraftCxCanvases {
    const stitchbed::CanvasInfoTag& funcLineRecord;
    LockedCanvas knit;
    LockedCanvas funcLine;
    LockedCanvas intarsia;
    LockedCanvas jacquard;
    CraftCxCurrentCanvases current{};
};

// What the generation takes from the machine it draws for.
struct CraftCxMachine {
    // The needle gauge (needles per inch), which picks the clip height.
    int needleGauge = 0;
    // A one-system machine of type 1, which knits no tucks.
    bool tuckOff = false;
};

// The values a generation works out before it draws, read by every stage.
struct CraftCxWorkingValues {
    // Velmar's System (1: a one-system machine) and Brevane mode.
    int System = 0;
    int BrevaneMode = 0;
    // The greatest widenings of the left and right body, before the side
    // pieces' overrides.
    int LeftWidening = 0;
    int RightWidening = 0;
    // L0, the column of the piece's first start needle, and the room right of
    // the start needles.
    int BaseColumn = 1;
    int RightMargin = 0;
    // The start needles left and right of the centre line.
    int LeftHalf = 0;
    int RightHalf = 0;
    int Yarn2Position = 0;
    // Set by a neck stage when its side's neck starts below the clip row.
    int NeckBelowClip = 0;
    // The ribbing cycle of body rows knitted as ribbing, in plain knit codes.
    RibbingCodes BodyRibbing{};
    int BodyRibbingWidth = 0;
};

// One generation: the craft bill as it is drawn (a copy, which the
// generation may change), the canvases, the rows drawn so far and the
// function-line writes of a row. Rows count knitting rows from the canvas's
// bottom; a row off the canvas is never written.
class CraftCxRun {
public:
    // Takes the machine's values and works out the working values: with OneV
    // a piece with neck parts loses its split and intarsia boxes, and a side
    // piece's start needles become its half.
    CraftCxRun(const tagCraftCxFields& fields, const tagCraftCxSettings& settings,
               CraftCxPartRows& parts, const CraftCxCanvases& canvases,
               const CraftCxMachine& machine, bool final);
    CraftCxRun(const CraftCxRun&) = delete;
    CraftCxRun& operator=(const CraftCxRun&) = delete;

    const tagCraftCxFields& Fields() const { return m_fields; }
    // The stages may lower a value of the bill they draw (the split value).
    tagCraftCxFields& Fields() { return m_fields; }
    const tagCraftCxSettings& Settings() const { return m_settings; }
    int Setting(int key) const { return m_settings[key]; }
    CraftCxPartRows& Parts() const { return m_parts; }
    const CraftCxTotals& Totals() const { return m_totals; }
    const CraftCxColors& Colors() const { return m_colors; }
    const CraftCxMachine& Machine() const { return m_machine; }
    const CraftCxWorkingValues& Values() const { return m_values; }
    CraftCxWorkingValues& Values() { return m_values; }
    bool IsFinal() const { return m_final; }
    // S, the start needles after a side piece's halving.
    int StartNeedles() const { return m_fields.StartNeedles; }
    bool IsOneSystem() const { return m_values.System == 1; }

    const LockedCanvas& Knit() const { return m_canvases.knit; }
    const LockedCanvas& FuncLine() const { return m_canvases.funcLine; }
    const LockedCanvas& Intarsia() const { return m_canvases.intarsia; }
    const LockedCanvas& Jacquard() const { return m_canvases.jacquard; }
    const stitchbed::CanvasInfoTag& FuncLineRecord() const { return m_canvases.funcLineRecord; }
    const CraftCxCurrentCanvases& Current() const { return m_canvases.current; }
    const FuncLineWriter& FuncLines() const { return m_funcLines; }
    // The knit canvas's rows.
    int Height() const { return m_canvases.knit.height; }

    // R, the rows drawn so far: the next row to draw.
    int Rows() const { return m_rows; }
    void SetRows(int rows) { m_rows = rows; }
    void Advance(int rows) { m_rows += rows; }
    // True when `rows` rows fit the knit canvas; otherwise "total rows out of
    // range", shown once, and false, after which the generation stops.
    bool CheckTotalRows(int rows) const;
    // Room for `count` more rows above R.
    bool HasRoom(int count) const { return CheckTotalRows(m_rows + count); }

    int LineOfRow(int row) const { return Height() - 1 - row; }
    // `count` rows from `row` up, `width` columns from `column`.
    platform::Rect RowRect(int row, int count, int column, int width) const;
    // The S start needles from L0.
    platform::Rect FullRows(int row, int count = 1) const {
        return RowRect(row, count, m_values.BaseColumn, StartNeedles());
    }

    // The item's column takes `value` on `count` rows from `row` up.
    void SetValue(int row, funcline::ItemId item, int value, int count = 1) const;
    void SetSections(int row, const FuncLineSections& values, int count = 1) const;
    // The section `section` in the first group and SectionTurnNeedle in the
    // second of the section types, and the carrier (none when 0).
    void SetRowSections(int row, int section, int yarn, int count = 1) const;
    // SectionTransitionYarn in both groups, and the carrier.
    void SetTransition(int row, int yarn, int count = 1) const;
    // Needle-set values: c into (8, 1), a into (8, 2), b into (8, 3).
    void SetType8(int row, int a, int b, int c, int count = 1) const;

    // The cells from column 1 to L0 - 1 of the row lie outside the piece.
    void FillLeftOfPiece(int row) const;
    // Where a yarn leaves the piece: the widening's room left of it outside
    // the piece and, with the pull board and Yarn1Out, the carrier's mark.
    void MarkYarnOut(int row, int yarn) const;

    // 1 for "ribbing all", else the RibbingMode setting.
    int GetRibbingMode() const;
    // A second ribbing yarn, unless joined with Lycra.
    bool HasRibbingYarn2() const;
    // Lycra joined in for a number of revolutions.
    bool HasLycarYarn() const;
    // The second ribbing yarn is a carrier of its own.
    bool IsRibbingYarnSeparate() const;
    // Type 16 group 1 takes the Lycra yarn on the rows, when Lycra is joined.
    bool MarkLycra(int row, int count = 1) const;
    // One yarn knits the piece: one system or OneYarn, and no neck parts.
    bool IsOneYarnPiece() const;
    // The expansion marks go on to 3 and 4 for a second main yarn or a
    // flag in the high byte of OtherYarns.
    bool HasFourExpansionMarks() const;

private:
    void WorkOutValues();

    tagCraftCxFields m_fields;
    const tagCraftCxSettings& m_settings;
    CraftCxPartRows& m_parts;
    CraftCxCanvases m_canvases;
    CraftCxMachine m_machine;
    bool m_final;
    CraftCxWorkingValues m_values;
    CraftCxTotals m_totals;
    CraftCxColors m_colors;
    FuncLineWriter m_funcLines;
    int m_rows = 0;
    mutable bool m_outOfRoom = false;
};

}  // namespace velmar
