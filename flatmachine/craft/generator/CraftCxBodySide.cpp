/*
 * Knits one half of a body piece onto the pattern canvas, from the bottom up, and records where
 * the neck, clip and cotton steps found it. Draw prepares the totals and the yarn rules, runs
 * through the expanded craft rows one repetition at a time, finishes the top and stores the end
 * state. The current row, the half's width, the yarns and the previous repetition are shared by
 * the steps, so their order matters. Columns are counted in from the outer edge, which lets one
 * body of code serve both halves; the left and right classes supply what is not a mirror image.
 */
#include "flatmachine/craft/generator/CraftCxBodySide.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace velmar {
namespace {

// Needle values of a craft row and the half's width are held within this,
// far beyond any canvas, so that no column sum overflows.
constexpr int kNeedleLimit = 1 << 20;

// Takes 64 bits so that callers can add or multiply before the clamp: 2,000,000 comes back as
// 1,048,576, and sums of a few such values still fit an int.
int Bounded(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -kNeedleLimit, kNeedleLimit));
}

// The row's needle values held within the limit.
tagCraftCx10DataRow BoundedRow(tagCraftCx10DataRow row) {
    row.Needle = Bounded(row.Needle);
    row.Margin = Bounded(row.Margin);
    row.HideNeedles = Bounded(row.HideNeedles);
    return row;
}

// The knit code of the bed other than the row's.
std::uint8_t OtherBedKnit(int knit) {
    return knit == KnitForeground ? 2 : 1;
}

}  // namespace

// The centre is the first column right of the middle line: a left half of width w covers centre -
// w to centre - 1, a right half centre to centre + w - 1. The run is kept by reference and must
// outlive this object.
CraftCxBodySide::CraftCxBodySide(CraftCxRun& run, const CraftCxBodyStart& start, bool left)
    : m_run(run),
      m_start(start),
      m_body(run.Parts().Order(start.bodyGrid)),
      m_neck(run.Parts().Order(start.neckGrid)),
      m_left(left),
      m_centre(run.Values().BaseColumn + run.Values().LeftHalf) {}

const tagCraftCxFields& CraftCxBodySide::Fields() const {
    return m_run.Fields();
}

int CraftCxBodySide::BaseColumn() const {
    return m_run.Values().BaseColumn;
}

int CraftCxBodySide::EndColumn() const {
    return BaseColumn() + m_run.StartNeedles();
}

int CraftCxBodySide::LeftHalf() const {
    return m_run.Values().LeftHalf;
}

int CraftCxBodySide::RightHalf() const {
    return m_run.Values().RightHalf;
}

bool CraftCxBodySide::Yarn2Position() const {
    return m_run.Values().Yarn2Position != 0;
}

bool CraftCxBodySide::IsFinal() const {
    return m_run.IsFinal();
}

int CraftCxBodySide::TopLine() const {
    return m_run.Height() - m_row;
}

int CraftCxBodySide::LineOfRow(int row) const {
    return m_run.LineOfRow(row);
}

bool CraftCxBodySide::SingleSystem() const {
    return m_run.IsOneSystem();
}

bool CraftCxBodySide::NeckParts() const {
    return m_run.Fields().HasNeckParts();
}

bool CraftCxBodySide::IsOn(int key) const {
    return m_run.Settings()[key] != 0;
}

// Keeps the low byte, so a setting of 300 would be painted as 44.
std::uint8_t CraftCxBodySide::SettingCode(int key) const {
    return static_cast<std::uint8_t>(m_run.Settings()[key] & 0xFF);
}

// Column of the needle k places in from the outer edge; a negative k lies outside the half. With
// centre 100 and width 30, k = 0 gives 70 on the left and 129 on the right, and k = -1 gives 69
// and 130.
int CraftCxBodySide::Edge(int width, int k) const {
    return m_left ? m_centre - width + k : m_centre + width - 1 - k;
}

// Leftmost column of `count` needles that begin k places in, ready for a left-to-right fill. With
// centre 100, width 30, k = 2 and count = 3 it gives 72 on the left (72 to 74) and 125 on the
// right (125 to 127).
int CraftCxBodySide::EdgeRun(int width, int k, int count) const {
    return m_left ? m_centre - width + k : m_centre + width - k - count;
}

int CraftCxBodySide::Inner(int width) const {
    return m_left ? m_centre - width : m_centre;
}

void CraftCxBodySide::Pixel(int line, int column, std::uint8_t code) const {
    SetRowPixels(m_run.Knit(), line, column, code, 1, false);
}

void CraftCxBodySide::Run(int line, int first, int count, std::uint8_t code) const {
    SetRowPixels(m_run.Knit(), line, first, code, count, false);
}

void CraftCxBodySide::Block(int column, int line, int width, int lines, std::uint8_t code) const {
    FillRectColor(m_run.Knit(), {column, line, column + width, line + lines}, code);
}

// Fills the gap between the present edge and the recorded cotton width in the last row's knit. At
// width 20 and cotton width 24 that is the 4 needles just outside the edge; with no cotton row
// recorded the width is 0 and nothing is drawn.
void CraftCxBodySide::ExtendToCotton(int line) const {
    const int count = State().CottonWidth - m_width;
    if (count > 0) {
        Run(line, EdgeRun(m_width, -count, count), count, GetKnitColor(State().LastKnit, true));
    }
}

void CraftCxBodySide::BlankRow(int line, int column, bool leftward) const {
    FillRowBlank(m_run.Knit(), line, column, leftward);
}

// The state is cleared before the test for the piece, so a half that is not drawn leaves a blank
// state and not one from an earlier run. The pointer kept here is used by the later steps, so
// `state` must live as long as they may run.
void CraftCxBodySide::Draw(tagCraftCxSideState& state) {
    state = {};
    m_state = &state;
    if (!DrawsPiece()) {
        return;
    }
    Setup();
    const int count = m_body.GetExpandRowCount(m_run.Parts().Cycles());
    for (int index = 0; index < count; ++index) {
        const std::optional<tagCraftCx10DataRow> row = m_body.GetExpandRow(index);
        // Skipped rows still use up their index, because SideMark looks up the following rows by
        // it.
        if (!row || row->Times <= 0) {
            continue;
        }
        KnitRow(BoundedRow(*row), index);
    }
    FinishTop();
    Store();
}

// Works out the row totals first, since the top zone and the yarn rules are built from them; the
// yarns come last because YarnRules reads the members set above.
void CraftCxBodySide::Setup() {
    const CraftCxTotals& totals = m_run.Totals();
    m_neckRows = totals.GetPartRows(NeckPart(), 0);
    m_bodyRows = totals.GetPartRows(BodyPart(), 0);
    int cottonSpan = 0;
    if (totals.PartHasOther(PartLeftBody, OtherCottonYarn) ||
        totals.PartHasOther(PartRightBody, OtherCottonYarn)) {
        cottonSpan = m_bodyRows - std::max(totals.GetPartRows(PartLeftBody, OtherCottonYarn),
                                           totals.GetPartRows(PartRightBody, OtherCottonYarn));
    }
    // The cotton span is raised to the next even number above it, so 4 and 5 both give 6. With a
    // span of 5, 10 neck rows, 100 body rows and first row 0, a piece that is not whole reserves
    // max(6, 12) = 12, and the top zone starts at 87 on a one-system machine and at 86 otherwise.
    const int reserve =
        std::max((cottonSpan + 2) / 2 * 2, m_run.Fields().IsWholePiece() ? 2 : m_neckRows + 2);
    m_topZone = FirstRow() + m_bodyRows - reserve - 1 - (SingleSystem() ? 0 : 1);
    m_row = FirstRow();
    m_width = StartWidth();
    m_halfMiddle = HalfMiddle();
    m_yarns.emplace(YarnRules());
}

// The top zone includes the body's first row, while the neck start is counted within the body: 100
// body rows and 30 neck rows give 70 whatever the first row is.
CraftCxBodyYarns::Rules CraftCxBodySide::YarnRules() const {
    return {.right = !m_left,
            .singleSystem = SingleSystem(),
            .oneYarn = IsOn(CraftCxOneYarn),
            .yarnCross = IsOn(CraftCxYarnCross),
            .yarn2Position = Yarn2Position(),
            .neckParts = NeckParts(),
            .wholePiece = m_run.Fields().IsWholePiece(),
            .firstRow = FirstRow(),
            .topZone = m_topZone,
            .neckStart = m_bodyRows - m_neckRows};
}

void CraftCxBodySide::KnitRow(const tagCraftCx10DataRow& row, int index) {
    m_state->LastKnit = row.Knit;
    const int needles = GetCraftRowNeedles(row);
    if (row.RowsPerTime() == 0) {
        // Every time only widens, in the same direction: one step for all.
        Widen(row, Bounded(std::int64_t{needles} * row.Times));
    } else {
        for (int time = 0; time < row.Times; ++time) {
            if (m_row + row.RowsPerTime() > m_run.Height()) {
                // Only past the room the driver checked; nothing would show.
                break;
            }
            Repetition(row, index, time);
        }
    }
    // The marks are placed from the width that the last repetition left, so they have to wait
    // until all times are done.
    RowMarks(row);
}

// A row without lines: new needles are knitted on the top line when the
// yarn runs outward.
void CraftCxBodySide::Widen(const tagCraftCx10DataRow& row, int needles) {
    const int wider = Bounded(std::int64_t{m_width} + needles);
    // The width grows even when nothing is painted. From width 20 with 3 new needles, the run
    // covers the three outermost places of the new width 23.
    if (needles > 0 && m_yarns->Direction() == Outward()) {
        Run(TopLine(), EdgeRun(wider, 0, needles), needles, GetKnitColor(row.Knit, true));
    }
    SetWidth(wider);
}

// Everything before the row counter advances sees TopLine() as the last line already knitted;
// everything after it sees the new block's own top line. The width changes at the end, so marks
// and narrowings are placed from the edge the block was knitted with. The previous repetition is
// replaced last, because several steps still ask what lies below.
void CraftCxBodySide::Repetition(const tagCraftCx10DataRow& row, int index, int time) {
    const int lines = row.RowsPerTime();
    const int needles = GetCraftRowNeedles(row);
    EmptyBoundOff();
    const int width = KnitBlock(row, lines);
    KnitPendingCable(row);
    EdgeTuck(row, needles, width, lines);
    MiddlePin(lines);
    HideAddedNeedles(lines);
    // Taken before the block's lines are drawn from the yarns, so that BoundOffTuck can ask for
    // the direction at the block's start.
    const int firstLine = m_yarns->Lines();
    KnitLines(row, lines);
    m_row += lines;
    m_lastBlockLines = lines;
    StitchValues(row, lines);
    if (needles > 0 && row.Margin > 0) {
        WideningMarks(row, needles);
    }
    BoundOffTuck(row, lines, firstLine);
    // Must come before Narrow, which leaves a clip row alone once the clip is recorded.
    RecordClip(row, needles);
    Narrow(row, needles, lines);
    RecordCotton(row, time);
    SideMark(row, index, time);
    SetWidth(std::int64_t{m_width} + needles);
    m_previous = Previous{.needles = needles,
                          .lines = lines,
                          .other = row.Other,
                          .knit = row.Knit,
                          .avail = Avail(row)};
}

// The previous row bound off more needles than it may narrow (and is not
// the clip already recorded).
bool CraftCxBodySide::BoundOffBelow() const {
    if (!m_previous || m_previous->needles >= 0) {
        return false;
    }
    const bool recordedClip = m_previous->other == OtherClip && m_clipRecorded;
    // With 3 needles available, a previous change of -6 counts as a bind-off and one of -3 as a
    // narrowing.
    return !recordedClip && -m_previous->needles > m_previous->avail;
}

void CraftCxBodySide::EmptyBoundOff() const {
    if (!BoundOffBelow() || !MayEmptyBoundOff()) {
        return;
    }
    // The block is not knitted yet, so this is the previous block's top line, and the width is
    // already the reduced one.
    const int line = TopLine();
    // Where the half is just as wide as the cut neck, the line is knitted over its full width, out
    // to the cotton width if that is larger. Otherwise the needles that went are blanked just
    // outside the edge: after 30 - 6 = 24 these are places 25 to 30 from the centre.
    if (NeckWidthAt(BoundOffNeckRows()) == m_width && m_run.Fields().IsNeckCut()) {
        const int width = std::max(m_width, State().CottonWidth);
        Block(Inner(width), line, width, 1, GetKnitColor(m_previous->knit, true));
        return;
    }
    const int gone = -m_previous->needles;
    Block(EdgeRun(m_width, -gone, gone), line, gone, 1, kEmptyCode);
}

// Paints the block above the last knitted line and returns the width really painted, which may
// exceed the half's own when it reaches the neck and a cotton row was recorded. EdgeTuck needs
// that width to land outside the painted area.
int CraftCxBodySide::KnitBlock(const tagCraftCx10DataRow& row, int lines) const {
    const int neckWidth = NeckWidthAt(m_bodyRows - m_yarns->Lines());
    const int width =
        BlockReachesNeck(neckWidth) ? std::max(m_width, State().CottonWidth) : m_width;
    const int top = TopLine() - lines;
    if (m_run.Totals().IsRibbingKnit(row.Knit)) {
        const int left = Inner(width);
        // The cycle runs out from the centre column.
        const CraftCxWorkingValues& values = m_run.Values();
        // The cycle is no longer than the array that holds it, and a negative width counts as 0.
        const std::size_t length =
            std::min(values.BodyRibbing.size(),
                     static_cast<std::size_t>(std::max(values.BodyRibbingWidth, 0)));
        const std::span<const std::uint8_t> cycle(values.BodyRibbing.data(), length);
        FillRectPattern(m_run.Knit(), {left, top, left + width, top + lines}, cycle, m_left);
    } else {
        Block(Inner(width), top, width, lines, GetKnitColor(row.Knit, true));
    }
    // Has to follow the fill, because the right half blanks part of what was just painted.
    AfterBlock(neckWidth, width, lines);
    return width;
}

void CraftCxBodySide::KnitPendingCable(const tagCraftCx10DataRow& row) {
    if (m_cableColumn) {
        // Carries a cable on to the bottom line of the next block, so it must run after KnitBlock,
        // which would paint over it. Clearing the column makes it happen once per cable row.
        Pixel(TopLine() - 1, *m_cableColumn, OtherBedKnit(row.Knit));
        m_cableColumn.reset();
    }
}

// A tuck just outside the block's top line before a widening by more than
// one needle.
void CraftCxBodySide::EdgeTuck(const tagCraftCx10DataRow& row, int needles, int width,
                               int lines) const {
    if (SingleSystem() || needles <= 1 || m_run.Fields().IsSpecialKnit() ||
        !IsOn(CraftCxNarrowingColorEnabled)) {
        return;
    }
    Pixel(TopLine() - lines, Edge(width, -1), m_run.Colors().GetTuckColor(row.Knit, true));
}

// The needles the previous row added, on the block's bottom lines.
void CraftCxBodySide::HideAddedNeedles(int lines) const {
    if (!m_previous || m_previous->needles <= 0) {
        return;
    }
    const int added = m_previous->needles;
    const int bottom = TopLine() - 1;
    const std::uint8_t hide = SettingCode(CraftCxHideColor);
    const int outer = Edge(m_width, 0);
    // Modes 1 to 3 hide single needles on the second line from the bottom and therefore need a
    // block of at least 2 lines. Mode 2 adds the next needle in on the bottom line; mode 3 adds
    // the fourth line from the bottom, for blocks of 6 lines or more. Any other mode hides all the
    // added needles on the bottom line.
    switch (m_run.Settings()[CraftCxAddNeedleMode]) {
        case 1:
            if (lines > 1) {
                Pixel(bottom - 1, outer, hide);
            }
            return;
        case 2:
            if (lines > 1) {
                Pixel(bottom - 1, outer, hide);
                Pixel(bottom, Edge(m_width, 1), hide);
            }
            return;
        case 3:
            if (lines > 1) {
                Pixel(bottom - 1, outer, hide);
                if (lines >= 6) {
                    Pixel(bottom - 3, outer, hide);
                }
            }
            return;
        default:
            // The yarns have not yet been asked for this block's lines, so this is the direction
            // the previous block ended with.
            if ((SingleSystem() || IsOn(CraftCxOneYarn)) && m_yarns->Direction() == Outward()) {
                Run(bottom, EdgeRun(m_width, 0, added), added, hide);
            }
            return;
    }
}

void CraftCxBodySide::KnitLines(const tagCraftCx10DataRow& row, int lines) {
    const int neckFirstLine = m_bodyRows - m_neckRows + 1;
    const int neckRow = FirstRow() + m_bodyRows - m_neckRows;
    for (int l = 0; l < lines; ++l) {
        const int knitRow = m_row + l;
        // Asking for the next line moves the yarns on, so it must happen exactly once per line and
        // before the count, carrier or direction is used.
        const CraftCxBodyYarns::Line line = m_yarns->NextLine(knitRow, m_width);
        if (m_yarns->Lines() == neckFirstLine) {
            m_state->NeckWidth = m_width;
        }
        TellCarrier(line, knitRow);
        if (m_run.Fields().IsSidePiece() && knitRow + 1 == neckRow) {
            m_state->NeckRow = neckRow;
            m_state->NeckYarn = m_carrier;
            m_state->NeckDir = m_yarns->Direction() ? 1 : 0;
            m_state->NeckKnit = row.Knit;
        }
    }
}

// Turns the line's carrier into the configured yarn number and keeps it, because the neck and clip
// records read it later. Entering the top is handled before the sections of the present line are
// written.
void CraftCxBodySide::TellCarrier(const CraftCxBodyYarns::Line& line, int row) {
    const bool yarn3 = line.carrier == CraftCxBodyYarns::Carrier::Yarn3;
    m_carrier = m_run.Settings()[yarn3 ? CraftCxYarn3 : CraftCxYarn5];
    if (line.entersTop) {
        EnterTop(line);
    }
    if (WritesLineSections()) {
        FuncLineSections sections;
        sections.a = SettingCode(CraftCxSectionBody);
        sections.b = SettingCode(CraftCxSectionTurnNeedle);
        sections.c = static_cast<std::uint8_t>(m_carrier & 0xFF);
        m_run.FuncLines().SetFuncLineSections(LineOfRow(row), 1, sections);
    }
}

void CraftCxBodySide::EnterTop(const CraftCxBodyYarns::Line& line) {
    const int yarn3Row = m_yarns->Yarn3Row();
    // A yarn 3 row that is given up gets the yarn 5 carrier back in its function line.
    if (line.releasedYarn3Row) {
        m_run.FuncLines().SetFuncLineValue(LineOfRow(*line.releasedYarn3Row), 1, funcline::kCarrier,
                                           SettingCode(CraftCxYarn5));
        // A clip recorded at the yarn 3 row is switched to yarn 5 as well, and its direction is
        // turned over: 1 becomes 0 and 0 becomes 1.
        if (m_clipRecorded && yarn3Row == m_state->ClipRow) {
            m_state->ClipDir = m_state->ClipDir != 0 ? 0 : 1;
            m_state->ClipYarn = m_run.Settings()[CraftCxYarn5];
        }
    }
    BlankYarn3RowOnTop();
    if (m_run.Fields().PullBoard != 0 && !NeckParts() && !IsOn(CraftCxOneYarn)) {
        m_run.FuncLines().SetFuncLineValue(LineOfRow(yarn3Row), 1, funcline::kCarrierMark,
                                           SettingCode(CraftCxYarn3));
    }
}

// Runs after the row counter has advanced, so the top line and the line count span exactly the
// block just knitted, and all its lines get the same six values.
void CraftCxBodySide::StitchValues(const tagCraftCx10DataRow& row, int lines) const {
    if (!WritesStitchValues()) {
        return;
    }
    const auto value = [&](std::size_t i) { return static_cast<std::uint8_t>(row.machine[i]); };
    const FuncLineSections values{value(0), value(1), value(2), value(3), value(4), value(5)};
    m_run.FuncLines().SetFuncLineSections2(TopLine(), lines, values);
}

void CraftCxBodySide::BoundOffTuck(const tagCraftCx10DataRow& row, int lines, int firstLine) const {
    if (!BoundOffBelow() || m_previous->other == OtherClip || m_previous->lines <= 1 ||
        lines <= 1 || m_run.Fields().IsSpecialKnit() || !IsOn(CraftCxNarrowingColorEnabled)) {
        return;
    }
    const int line = TopLine() + lines - BoundOffTuckLine(lines, firstLine);
    SetRowPixels(m_run.Knit(), line, Edge(m_width, -1), m_run.Colors().GetTuckColor(row.Knit, true),
                 1, true);
}

// Records a clip when the change exceeds the available needles; a smaller one is left to Narrow.
// Nothing stops a later clip row from overwriting the record, so the last one stands. The width is
// the one before the needles go.
void CraftCxBodySide::RecordClip(const tagCraftCx10DataRow& row, int needles) {
    if (row.Other != OtherClip || std::abs(needles) <= Avail(row)) {
        return;
    }
    m_clipRecorded = true;
    m_state->ClipRow = m_row;
    m_state->ClipWidth = m_width;
    m_state->ClipYarn = SingleSystem() ? m_run.Settings()[CraftCxYarn5] : m_carrier;
    m_state->ClipDir = m_yarns->Direction() ? 1 : 0;
    m_state->ClipKnit = row.Knit;
    m_state->ClipNeedles = std::abs(needles);
}

void CraftCxBodySide::Narrow(const tagCraftCx10DataRow& row, int needles, int lines) const {
    const int count = -needles;
    // A change beyond the available needles is a bind-off, which the next repetition deals with in
    // EmptyBoundOff.
    if (needles >= 0 || count > Avail(row) || (row.Other == OtherClip && m_clipRecorded)) {
        return;
    }
    const auto code = [&](int step) {
        return m_run.Colors().GetNarrowingColor(row.Knit, row.ValidNeedles, true, m_left, step);
    };
    const int line = TopLine();
    const int margin = row.Margin;
    const int outer = Edge(m_width, 0);
    // The stepped forms also write to the line below the top, so the block needs 2 lines, and they
    // leave no place for a margin.
    const bool ladder = lines >= 2 && margin == 0;
    int codeLine = line;
    // Three needles go in two steps: one on the lower line, then two on the top line, where the
    // first is already empty. Two needles go as one and one in the branch below.
    if (ladder && count == 3 && m_run.Settings()[CraftCxBodyNeedleMode3] == 0) {
        Pixel(line + 1, outer, code(1));
        Pixel(line, outer, kEmptyCode);
        Run(line, EdgeRun(m_width, 1, 2), 2, code(2));
    } else if (ladder && count == 2 && m_run.Settings()[CraftCxBodyNeedleMode2] == 0) {
        Pixel(line + 1, outer, code(1));
        Pixel(line, outer, kEmptyCode);
        Pixel(line, Edge(m_width, 1), code(1));
    } else if (m_run.Settings()[CraftCxNarrowingMode] == TwoLineNarrowingMode()) {
        Run(line, EdgeRun(m_width, 0, count), count, kEmptyCode);
        codeLine = line + 1;
        Run(codeLine, EdgeRun(m_width, 0, count + margin), count + margin, code(count));
    } else {
        Run(line, EdgeRun(m_width, 0, count + margin), count + margin, code(count));
    }
    const int hide = row.HideNeedles;
    // The hidden needles follow inward right after the marked ones, on whichever line the codes
    // went to.
    if (hide > 0) {
        Run(codeLine, EdgeRun(m_width, count + margin, hide), hide, SettingCode(CraftCxHideColor));
    }
}

// Takes the first repetition of the first cotton row and ignores later ones. From here on the
// cotton width is no longer 0, which lets KnitBlock and the bind-off reach out to it.
void CraftCxBodySide::RecordCotton(const tagCraftCx10DataRow& row, int time) {
    if (row.Other != OtherCottonYarn || time != 0 || m_cottonRecorded) {
        return;
    }
    m_cottonRecorded = true;
    m_state->CottonRow = m_row;
    m_state->CottonWidth = m_width;
    m_state->CottonDir = m_yarns->Direction() ? 1 : 0;
}

// The outer needle of a plain row becomes ribbing when the same knitting
// goes on above it.
void CraftCxBodySide::SideMark(const tagCraftCx10DataRow& row, int index, int time) const {
    if (!IsOn(CraftCxSideMark) || row.Needle != 0 || row.Other != OtherNone) {
        return;
    }
    // Another time of the same row is enough; on the last time the next row decides, and a row
    // with nothing left above it gets no mark.
    const bool goesOn =
        time + 1 < row.Times || (!m_body.IsRestEmpty(index) && m_body.IsSameKnitAsNext(index));
    if (goesOn) {
        const int outer = Edge(m_width, 0);
        RowKnitToRibbing(m_run.Knit(), TopLine(), outer, outer);
    }
}

// Marks, holes and cables, after all times of their row, counted in from
// the outer edge by the row's Needle.
void CraftCxBodySide::RowMarks(const tagCraftCx10DataRow& row) {
    const int line = TopLine();
    // Needle values of -1, 0 and 1 are treated as 2, so the pair stays inside the edge. A value of
    // -5 puts the two marks at places 3 and 4 in from the edge, counted from 0, and a hole at
    // place 4.
    const int pair = std::max(std::abs(row.Needle), 2);
    const CraftCxColors& colors = m_run.Colors();
    switch (row.Other) {
        case OtherMark:
            Pixel(line, Edge(m_width, pair - 2), colors.GetMarkColor(row.Knit, m_left));
            Pixel(line, Edge(m_width, pair - 1), colors.GetMarkColor(row.Knit, !m_left));
            return;
        case OtherHole:
            Pixel(line, Edge(m_width, pair - 1), colors.GetMarkColor(row.Knit, !m_left));
            return;
        case OtherCable: {
            const int column = Edge(m_width, std::max(std::abs(row.Needle), 1) - 1);
            Pixel(line, column, OtherBedKnit(row.Knit));
            // Remembered as a column and not as a place from the edge, so the stitch continues
            // straight up even if the width changes.
            m_cableColumn = column;
            return;
        }
        default:
            return;
    }
}

void CraftCxBodySide::Store() {
    tagCraftCxSideState& state = *m_state;
    state.EndRow = m_row;
    state.Width = m_width;
    // Without a cotton row the half's end stands in for it, so readers of the state find usable
    // values either way.
    if (!m_cottonRecorded) {
        state.CottonRow = m_row;
        state.CottonWidth = m_width;
        state.CottonDir = m_yarns->Direction() ? 1 : 0;
    }
    state.Yarn3Row = m_yarns->Yarn3Row();
    state.Yarn3Width = m_yarns->Yarn3Width();
}

// Adds this half's share of the middle needles, so that the result is measured from the centre
// like the body's width and the two can be compared.
int CraftCxBodySide::NeckWidthAt(int rows) const {
    return m_neck.GetNeedlesAtRow(m_run.Parts().Cycles(), rows, true) + m_halfMiddle;
}

int CraftCxBodySide::Avail(const tagCraftCx10DataRow& row) const {
    return m_run.Colors().GetAvailNeedles(row.ValidNeedles);
}

void CraftCxBodySide::SetWidth(std::int64_t width) {
    m_width = Bounded(width);
}

// The left half.

bool CraftCxLeftBody::DrawsPiece() const {
    return !Fields().IsRightSide();
}

int CraftCxLeftBody::StartWidth() const {
    return LeftHalf();
}

int CraftCxLeftBody::HalfMiddle() const {
    // The left half takes the odd needle: 7 middle needles split into 4 here and 3 on the right.
    return (Fields().MiddleNeedles + 1) / 2;
}

bool CraftCxLeftBody::MayEmptyBoundOff() const {
    // With more than one system the bind-off is emptied from the top zone upward; with one system
    // the row does not matter.
    return (SingleSystem() || StartRow() >= TopZone()) && !Yarns().Direction();
}

int CraftCxLeftBody::BoundOffNeckRows() const {
    // One row more than KnitBlock asks for at the same moment: with 100 body rows and 60 lines
    // drawn this gives 41, KnitBlock uses 40, and so does the right half.
    return BodyRows() - Yarns().Lines() + 1;
}

bool CraftCxLeftBody::BlockReachesNeck(int neckWidth) const {
    return neckWidth == Width() && Fields().IsNeckCut();
}

// The needle left of the centre is hidden on every line but the body's
// first.
void CraftCxLeftBody::MiddlePin(int lines) const {
    if (Fields().TakeMiddlePin == 0) {
        return;
    }
    for (int l = 0; l < lines; ++l) {
        const int row = StartRow() + l;
        if (row != FirstRow()) {
            Pixel(LineOfRow(row), Centre() - 1, SettingCode(CraftCxHideColor));
        }
    }
}

void CraftCxLeftBody::BlankYarn3RowOnTop() const {
    if (IsFinal() && Yarn2Position() && !NeckParts()) {
        BlankRow(LineOfRow(Yarns().Yarn3Row()), BaseColumn(), false);
    }
}

void CraftCxLeftBody::WideningMarks(const tagCraftCx10DataRow& row, int) const {
    const int line = TopLine();
    const int first = Centre() - Width();
    // The marks run inward from the outer edge and take up the margin: for a margin of 4, three
    // widening codes and then the end code in the fourth column.
    Run(line, first, row.Margin - 1, MirrorColorForBed(row.Knit, 61));
    Pixel(line, first + row.Margin - 1, GetWideningEndColor(row.Knit, true));
}

int CraftCxLeftBody::BoundOffTuckLine(int lines, int) const {
    const bool odd = lines % 2 != 0;
    // Gives the bottom line for an odd block that ends with the direction set or an even one that
    // ends with it clear, and the second line otherwise.
    return odd == Yarns().Direction() ? 1 : 2;
}

int CraftCxLeftBody::TwoLineNarrowingMode() const {
    // The NarrowingMode value at which this half uses the two-line form. The right half answers 2,
    // so neither value gives both halves that form.
    return 1;
}

void CraftCxLeftBody::FinishTop() const {
    if (State().CottonWidth > Width()) {
        ExtendToCotton(TopLine());
        // The two lines below the top are extended as well when the last block has at least 4
        // lines, which keeps them within that block.
        if (LastBlockLines() >= 4) {
            ExtendToCotton(TopLine() + 1);
            ExtendToCotton(TopLine() + 2);
        }
    }
    if (IsFinal() && !(IsOn(CraftCxOneV) && NeckParts())) {
        BlankRow(TopLine(), BaseColumn(), false);
    }
}

// The right half.

bool CraftCxRightBody::DrawsPiece() const {
    return !Fields().IsLeftSide();
}

int CraftCxRightBody::StartWidth() const {
    return RightHalf();
}

int CraftCxRightBody::HalfMiddle() const {
    const int middle = Fields().MiddleNeedles;
    // What the left half leaves over, so the two shares add up to the middle needles for odd
    // counts too.
    return middle - (middle + 1) / 2;
}

bool CraftCxRightBody::MayEmptyBoundOff() const {
    if (Yarns().InTop() && IsOn(CraftCxOneV) && NeckParts()) {
        return false;
    }
    return !Yarns().DirectionOfLine(Yarns().Lines() - 1);
}

int CraftCxRightBody::BoundOffNeckRows() const {
    return BodyRows() - Yarns().Lines();
}

bool CraftCxRightBody::BlockReachesNeck(int neckWidth) const {
    return neckWidth == Width();
}

// A dummy neck leaves the cotton row's extra width empty on the block's two
// bottom lines.
void CraftCxRightBody::AfterBlock(int neckWidth, int width, int lines) const {
    if (!Fields().IsDummyNeck() || neckWidth != Width() || lines <= 2) {
        return;
    }
    const int first = Centre() + neckWidth;
    // The count is the painted width less the neck width: 30 against 24 empties 6 columns.
    const int count = Centre() + width - first;
    Run(TopLine() - 1, first, count, kEmptyCode);
    Run(TopLine() - 2, first, count, kEmptyCode);
}

bool CraftCxRightBody::WritesLineSections() const {
    // A lone right side writes every line. Beside a left half, writing starts with blocks whose
    // first row is at or above the left end row, so lower lines keep the sections they have.
    return Fields().IsRightSide() || StartRow() >= m_leftEndRow;
}

bool CraftCxRightBody::WritesStitchValues() const {
    // Asked after the row counter has moved past the block, hence the - 1: the block's last row
    // decides. With the left end at row 50, a block of rows 49 and 50 writes its values, although
    // it wrote no line sections.
    return Fields().IsRightSide() || StartRow() - 1 >= m_leftEndRow;
}

void CraftCxRightBody::BlankYarn3RowOnTop() const {
    if (IsFinal() && !IsOn(CraftCxOneYarn) && !Yarn2Position() && Fields().IsWholePiece()) {
        BlankRow(LineOfRow(Yarns().Yarn3Row()), EndColumn(), true);
    }
}

// The marks of a widening by more than one needle lie needles - 1 columns
// further in than the left half's mirror image.
void CraftCxRightBody::WideningMarks(const tagCraftCx10DataRow& row, int needles) const {
    const int line = TopLine();
    // With centre 100, width 30 and margin 4, one needle puts the end code at 126 and the run at
    // 127 to 129; three needles move them to 124 and 125 to 127.
    const int end = Centre() + Width() - needles - row.Margin + 1;
    Run(line, end + 1, row.Margin - 1, MirrorColorForBed(row.Knit, 71));
    Pixel(line, end, GetWideningEndColor(row.Knit, false));
}

int CraftCxRightBody::BoundOffTuckLine(int, int firstLine) const {
    if (IsOn(CraftCxOneV) && NeckParts()) {
        return 2;
    }
    // Looks at the direction of the block's first line, where the left half goes by the direction
    // at the block's end.
    return Yarns().DirectionOfLine(firstLine) ? 1 : 2;
}

int CraftCxRightBody::TwoLineNarrowingMode() const {
    return 2;
}

void CraftCxRightBody::FinishTop() const {
    const bool oneVNeck = IsOn(CraftCxOneV) && NeckParts();
    if (State().CottonWidth > 0 && !oneVNeck) {
        ExtendToCotton(TopLine());
        // Without neck parts the line below the top is extended too.
        if (!NeckParts()) {
            ExtendToCotton(TopLine() + 1);
        }
    }
    // The remaining steps blank a row inward from the right end, and they apply to the final
    // drawing on machines with more than one system.
    if (!IsFinal() || SingleSystem() || Yarn2Position()) {
        return;
    }
    const int edge = EndColumn();
    const tagCraftCxFields& fields = Fields();
    // A neck or a V split blanks the top line. A plain whole piece knitted with more than one yarn
    // blanks the yarn 3 row instead.
    if (NeckParts() || fields.VNeckSplit != 0 || fields.VNeckIntarsia != 0) {
        BlankRow(TopLine(), edge, true);
    } else if (fields.IsWholePiece() && !IsOn(CraftCxOneYarn)) {
        BlankRow(LineOfRow(Yarns().Yarn3Row()), edge, true);
    }
}

}  // namespace velmar
