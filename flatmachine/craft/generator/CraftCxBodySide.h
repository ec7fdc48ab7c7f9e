#pragma once

#include "flatmachine/craft/generator/CraftCxBodyYarns.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"

#include <cstdint>
#include <optional>

namespace velmar {

class CraftCxRun;
struct tagCraftCxFields;
struct tagCraftCxSideState;

// Where a body half starts and the grids it follows: its body grid and its
// neck grid (the left ones where the symmetry boxes are ticked).
struct CraftCxBodyStart {
    int row = 0;
    CraftCxPart bodyGrid = PartLeftBody;
    CraftCxPart neckGrid = PartLeftNeck;
};

// One half of a garment body, drawn from its first row up to the top of the
// body: each craft row knits a block of lines at the current width, then
// widens or narrows the half at its outer edge. The half knits outward from
// the centre column, the left half leftward, the right half rightward; the
// steps they share are drawn here, each half's own rules are its class's.
class CraftCxBodySide {
public:
    CraftCxBodySide(const CraftCxBodySide&) = delete;
    CraftCxBodySide& operator=(const CraftCxBodySide&) = delete;
    virtual ~CraftCxBodySide() = default;

    // Clears the record, draws the half unless the piece lacks it and fills
    // the record from what it drew.
    void Draw(tagCraftCxSideState& state);

protected:
    // The craft row that came before, as the next one reads it.
    struct Previous {
        int needles = 0;
        int lines = 0;
        int other = 0;
        int knit = 0;
        int avail = 0;
    };

    CraftCxBodySide(CraftCxRun& run, const CraftCxBodyStart& start, bool left);

    const tagCraftCxFields& Fields() const;
    // L0, the column of the piece's first start needle.
    int BaseColumn() const;
    // L0 + S: the column right of the start needles.
    int EndColumn() const;
    int LeftHalf() const;
    int RightHalf() const;
    bool Yarn2Position() const;
    bool IsFinal() const;
    // The body's first row.
    int FirstRow() const { return m_start.row; }
    const tagCraftCxSideState& State() const { return *m_state; }
    const CraftCxBodyYarns& Yarns() const { return *m_yarns; }
    int Centre() const { return m_centre; }
    int Width() const { return m_width; }
    int BodyRows() const { return m_bodyRows; }
    // The running start row: the first row above the lines drawn.
    int StartRow() const { return m_row; }
    int TopZone() const { return m_topZone; }
    int LastBlockLines() const { return m_lastBlockLines; }
    bool SingleSystem() const;
    bool NeckParts() const;
    // The setting is not 0.
    bool IsOn(int key) const;
    std::uint8_t SettingCode(int key) const;
    // Line H - a: the top line of the block just drawn.
    int TopLine() const;
    int LineOfRow(int row) const;

    // The column `k` needles in from the outer edge of a half `width` wide,
    // outside it for a negative k.
    int Edge(int width, int k) const;
    // The leftmost column of the `count` needles from `k` in from that edge.
    int EdgeRun(int width, int k, int count) const;
    // The leftmost column of the `width` needles next to the centre.
    int Inner(int width) const;
    void Pixel(int line, int column, std::uint8_t code) const;
    void Run(int line, int first, int count, std::uint8_t code) const;
    void Block(int column, int line, int width, int lines, std::uint8_t code) const;
    // The cells between the width and the cotton row's width on `line`
    // take the knit code of the last craft row.
    void ExtendToCotton(int line) const;
    void BlankRow(int line, int column, bool leftward) const;

private:
    // The half's own rules.
    virtual bool DrawsPiece() const = 0;
    virtual CraftCxPart BodyPart() const = 0;
    virtual CraftCxPart NeckPart() const = 0;
    virtual int StartWidth() const = 0;
    virtual int HalfMiddle() const = 0;
    // The direction bit in which the half knits toward its outer edge.
    virtual bool Outward() const = 0;
    // Whether the bound-off needles below may be emptied, and the neck rows
    // from the top at which that asks for the neck's width.
    virtual bool MayEmptyBoundOff() const = 0;
    virtual int BoundOffNeckRows() const = 0;
    virtual bool BlockReachesNeck(int neckWidth) const = 0;
    virtual void AfterBlock(int neckWidth, int width, int lines) const = 0;
    virtual void MiddlePin(int lines) const = 0;
    // The carriers and sections of the block about to be knitted, and the
    // stitch values of the block just knitted.
    virtual bool WritesLineSections() const = 0;
    virtual bool WritesStitchValues() const = 0;
    // Entering the top, the row of the last Yarn3 line may be closed off.
    virtual void BlankYarn3RowOnTop() const = 0;
    virtual void WideningMarks(const tagCraftCx10DataRow& row, int needles) const = 0;
    // The line, counted up from the block's bottom from 1, of the tuck after
    // a bind-off.
    virtual int BoundOffTuckLine(int lines, int firstLine) const = 0;
    // The NarrowingMode that gives this half the two-line narrowing.
    virtual int TwoLineNarrowingMode() const = 0;
    // The top line of the body: out to the cotton row's width, and the
    // blanking of the row beside the piece.
    virtual void FinishTop() const = 0;

    void Setup();
    CraftCxBodyYarns::Rules YarnRules() const;
    void KnitRow(const tagCraftCx10DataRow& row, int index);
    void Widen(const tagCraftCx10DataRow& row, int needles);
    void Repetition(const tagCraftCx10DataRow& row, int index, int time);
    void EmptyBoundOff() const;
    int KnitBlock(const tagCraftCx10DataRow& row, int lines) const;
    void KnitPendingCable(const tagCraftCx10DataRow& row);
    void EdgeTuck(const tagCraftCx10DataRow& row, int needles, int width, int lines) const;
    void HideAddedNeedles(int lines) const;
    void KnitLines(const tagCraftCx10DataRow& row, int lines);
    void TellCarrier(const CraftCxBodyYarns::Line& line, int row);
    void EnterTop(const CraftCxBodyYarns::Line& line);
    void StitchValues(const tagCraftCx10DataRow& row, int lines) const;
    void BoundOffTuck(const tagCraftCx10DataRow& row, int lines, int firstLine) const;
    void RecordClip(const tagCraftCx10DataRow& row, int needles);
    void Narrow(const tagCraftCx10DataRow& row, int needles, int lines) const;
    void RecordCotton(const tagCraftCx10DataRow& row, int time);
    void SideMark(const tagCraftCx10DataRow& row, int index, int time) const;
    void RowMarks(const tagCraftCx10DataRow& row);
    void Store();
    // The neck's width `rows` rows below its top, with the half's share of
    // the middle needles.
    int NeckWidthAt(int rows) const;
    bool BoundOffBelow() const;
    int Avail(const tagCraftCx10DataRow& row) const;
    void SetWidth(std::int64_t width);

    CraftCxRun& m_run;
    CraftCxBodyStart m_start;
    CraftCxExpandOrder& m_body;
    CraftCxExpandOrder& m_neck;
    bool m_left;
    int m_centre;
    tagCraftCxSideState* m_state = nullptr;
    std::optional<CraftCxBodyYarns> m_yarns;
    int m_row = 0;
    int m_width = 0;
    int m_halfMiddle = 0;
    int m_bodyRows = 0;
    int m_neckRows = 0;
    int m_topZone = 0;
    int m_lastBlockLines = 0;
    // The carrier of the last line.
    int m_carrier = 0;
    bool m_clipRecorded = false;
    bool m_cottonRecorded = false;
    std::optional<Previous> m_previous;
    std::optional<int> m_cableColumn;
};

// The left half (`CCraftCxDlg::GetLeftBodyBitmap`); nothing for a right side
// piece.
class CraftCxLeftBody final : public CraftCxBodySide {
public:
    CraftCxLeftBody(CraftCxRun& run, const CraftCxBodyStart& start)
        : CraftCxBodySide(run, start, true) {}

private:
    bool DrawsPiece() const override;
    CraftCxPart BodyPart() const override { return PartLeftBody; }
    CraftCxPart NeckPart() const override { return PartLeftNeck; }
    int StartWidth() const override;
    int HalfMiddle() const override;
    bool Outward() const override { return true; }
    bool MayEmptyBoundOff() const override;
    int BoundOffNeckRows() const override;
    bool BlockReachesNeck(int neckWidth) const override;
    void AfterBlock(int, int, int) const override {}
    void MiddlePin(int lines) const override;
    bool WritesLineSections() const override { return true; }
    bool WritesStitchValues() const override { return true; }
    void BlankYarn3RowOnTop() const override;
    void WideningMarks(const tagCraftCx10DataRow& row, int needles) const override;
    int BoundOffTuckLine(int lines, int firstLine) const override;
    int TwoLineNarrowingMode() const override;
    void FinishTop() const override;
};

// The right half (`CCraftCxDlg::GetRightBodyBitmap`); nothing for a left side
// piece. Of the rows the left half's body also covers it writes no
// function-line values, for they are the left half's.
class CraftCxRightBody final : public CraftCxBodySide {
public:
    CraftCxRightBody(CraftCxRun& run, const CraftCxBodyStart& start, int leftEndRow)
        : CraftCxBodySide(run, start, false), m_leftEndRow(leftEndRow) {}

private:
    bool DrawsPiece() const override;
    CraftCxPart BodyPart() const override { return PartRightBody; }
    CraftCxPart NeckPart() const override { return PartRightNeck; }
    int StartWidth() const override;
    int HalfMiddle() const override;
    bool Outward() const override { return false; }
    bool MayEmptyBoundOff() const override;
    int BoundOffNeckRows() const override;
    bool BlockReachesNeck(int neckWidth) const override;
    void AfterBlock(int neckWidth, int width, int lines) const override;
    void MiddlePin(int) const override {}
    bool WritesLineSections() const override;
    bool WritesStitchValues() const override;
    void BlankYarn3RowOnTop() const override;
    void WideningMarks(const tagCraftCx10DataRow& row, int needles) const override;
    int BoundOffTuckLine(int lines, int firstLine) const override;
    int TwoLineNarrowingMode() const override;
    void FinishTop() const override;

    int m_leftEndRow;
};

}  // namespace velmar
