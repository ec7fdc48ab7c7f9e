#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/draw/FuncLineWriter.h"
#include "flatmachine/craft/draw/LockedCanvas.h"
#include "platform/support/Rect.h"

#include <cstdint>
#include <functional>

namespace stitchbed {
struct CanvasInfoTag;
}

// The start of a garment piece painted into a new pattern: cast-on rows, the
// pull board, the transfer into the ribbing, the fall and racking rows, the
// ribbing and the first body rows, each row with its function-line values.
namespace velmar {

// The start ribbing as the Velmar settings choose it.
struct RibbingChoice {
    int kind = -1;
    int variant = -1;
    int needles = 0;
    int revolutions = 0;
    int bodyRevolutions = 0;
    int bodyType = -1;
    int system = 0;
    bool pullBoard = false;
    bool brandMode = false;
    // The column of the first needle.
    int firstColumn = 1;
    // The fall and the rows below it knit on the front bed.
    bool frontFall = false;
    // The pull board takes its yarn in two carriers (CraftCx Yarn2Position).
    bool twoBoardYarns = true;
    // The first ribbing row is the pattern itself for every kind; otherwise
    // kind 9 knits that row's both-bed needles on the front bed only.
    bool plainFirstRibbingRow = false;
    // More than three racking rows carry the marks of three on their top
    // three rows; otherwise their own marks from the bottom row up.
    bool rackingMarksAtTop = false;
};

// The Velmar settings 1 and 6 to 16.
RibbingChoice RibbingChoiceOfSettings();

// How many needles from column 1 the pull-board rows of a ribbing of
// `needles` knit: 3q + 1 for q = (needles - 3) / 3, at most 22.
int PullBoardWidth(int needles);

// Paints rows upward from the bottom row, columns 1 to the needles. Before a
// step `fits(rows)` is asked whether the pattern has that many rows; when it
// has not, the fill stops and what was painted stays.
class RibbingFill {
public:
    RibbingFill(const RibbingChoice& choice, const tagCraftCxSettings& craft,
                const LockedCanvas& knit, const stitchbed::CanvasInfoTag& funcRecord,
                const LockedCanvas& funcLine, std::function<bool(int rows)> fits);

    void Fill();
    // Only the start up to the ribbing and its transition row, as a DAT
    // import knits it below its pattern; false when a step did not fit.
    bool FillStart();
    // The rows painted so far.
    int RowsPainted() const { return m_rows; }

private:
    // The rows of one step, counted from the bottom.
    struct Rows {
        int first;
        int count;
    };

    bool StartRows();
    bool PullBoardRows();
    bool CastOnRows();
    bool TransferRows();
    bool FallRows();
    bool FirstRibbingRow();
    bool RackingRows();
    bool RibbingBody();
    void PullBoardMarks(int bodyFirst);
    bool BodyStart();
    // The top ribbing row rewritten into the first body row.
    void Transition(int ribbingTop);

    // The next `count` rows, when they fit; M grows by them.
    bool Take(std::int64_t count, Rows& rows);
    platform::Rect Needles(Rows rows) const;
    platform::Rect Needles(Rows rows, int width) const;
    // Alternating ribbing (ALT) with its first row of `phase`.
    void Alternate(Rows rows, bool phase, int width) const;
    // The section with the transfer section, and the yarn carrier (W).
    void Sections(Rows rows, int section, int yarn) const;
    void Value(Rows rows, funcline::ItemId item, int value) const;
    // 1 into racking mark (8, 3).
    void OddMark(Rows rows) const;
    void RackingMarks(Rows rows) const;
    // The carrier of the second start row.
    int SecondStartYarn() const;
    bool WithSecondCastOn() const;
    int Craft(int key) const { return m_craft[key]; }

    RibbingChoice m_choice;
    tagCraftCxSettings m_craft;
    LockedCanvas m_knit;
    int m_funcHeight;
    FuncLineWriter m_funcLine;
    std::function<bool(int)> m_fits;
    bool m_edgeFlag;
    int m_rows = 0;
};

}  // namespace velmar
