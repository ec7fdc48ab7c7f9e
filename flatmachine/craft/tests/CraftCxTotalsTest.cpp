// The totals of a piece's parts, its predicates and its check figures.
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include "flatmachine/tests/CraftCxRowFill.h"
#include "settings/groups/CraftBillSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmar;

using TotalsRow = velmartest::CraftRow;

// The defaults keep both symmetries off, so the right parts are counted from their own rows, and
// give yarns 7 and 8 different numbers, which matters for the waste height. After changing the
// piece the tests ask totals() for a new object, built from the rows, fields and settings as they
// are then.
struct TotalsPiece {
    TotalsPiece() {
        fields.SymmetryBody = 0;
        fields.SymmetryNeck = 0;
        fields.NeckKind = tagCraftCxFields::VNeck;
        settings[CraftCxSectionBuildRubbish] = 1;
        settings[CraftCxYarn7] = 7;
        settings[CraftCxYarn8] = 8;
        settings[CraftCxCottons] = 10;
    }
    void Fill(CraftCxPart part, std::initializer_list<TotalsRow> rows) {
        velmartest::FillCraftRows(parts.Rows(part), rows);
    }
    CraftCxTotals totals(int systemCode = 2) {
        return CraftCxTotals(parts, fields, settings, {systemCode, 0});
    }
    CraftCxPartRows parts;
    tagCraftCxFields fields;
    tagCraftCxSettings settings;
};

TEST(CraftCxTotals, NeedleTotalsAndTheGreatestWidth) {
    TotalsPiece piece;
    piece.Fill(PartLeftBody, {{1, 3}, {1, 3}, {1, -4}});
    piece.Fill(PartRightBody, {{1, -2}, {1, -2}});
    const CraftCxTotals t = piece.totals();
    // The plain total is 3 + 3 - 4 = 2, while the greatest width is the 6 reached before the
    // narrowing. The width counts from 0, so the right body, which only narrows, has a greatest
    // width of 0 and not -2.
    EXPECT_EQ(t.GetPartNeedles(PartLeftBody, false, false), 2);
    EXPECT_EQ(t.GetPartNeedles(PartLeftBody, true, false), 6);
    EXPECT_EQ(t.GetPartNeedles(PartRightBody, false, false), -4);
    EXPECT_EQ(t.GetPartNeedles(PartRightBody, true, false), 0);
    EXPECT_EQ(t.GetPartNeedles(7, false, false), 0);

    // With a symmetric body the right part answers with the left part's rows, hence 6 in place of
    // 0.
    piece.fields.SymmetryBody = 1;
    EXPECT_EQ(piece.totals().GetPartNeedles(PartRightBody, true, false), 6);
}

// One walk gives a body's rows and greatest width as the two totals do.
TEST(CraftCxTotals, ABodysReachIsItsRowsAndGreatestWidth) {
    TotalsPiece piece;
    // Repeated rows 1 and 2 widen to 14 before the last rows narrow to 0.
    piece.Fill(PartLeftBody, {{1.5, 3, 3}, {0.25, -4}, {1, 2, 1, OtherMark}, {2, -5, 2}});
    piece.Fill(PartRightBody, {{1, -2}, {1, -2}});
    ASSERT_TRUE(piece.parts.Rows(PartLeftBody).AddCycle(1, 2, 2));
    const CraftCxTotals::BodyReach left = piece.totals().GetBodyReach(PartLeftBody);
    EXPECT_EQ(left.rows, 28);
    EXPECT_EQ(left.peak, 14);
    for (const int symmetric : {0, 1}) {
        piece.fields.SymmetryBody = symmetric;
        const CraftCxTotals t = piece.totals();
        for (const CraftCxPart part : {PartLeftBody, PartRightBody}) {
            SCOPED_TRACE(std::to_string(symmetric) + " " + std::to_string(part));
            EXPECT_EQ(t.GetBodyReach(part).rows, t.GetPartRows(part, 0));
            EXPECT_EQ(t.GetBodyReach(part).peak, t.GetPartNeedles(part, true, false));
        }
    }
    piece.Fill(PartLeftNeck, {{2, 3}});
    EXPECT_EQ(piece.totals().GetBodyReach(PartLeftNeck).rows, 0) << "no body";
}

TEST(CraftCxTotals, StopAtClipLeavesOutTheClipRowAndAfter) {
    TotalsPiece piece;
    piece.Fill(PartLeftBody, {{1, 3}, {1, 5}, {1, -2, 1, OtherClip}, {1, 4}});
    const CraftCxTotals t = piece.totals();
    // Counting ends before the clip row: 3 + 5 = 8, without its -2 and the 4 after it. GetGridRows
    // does include the clip row, three rows of one revolution making 6. For a kind the part does
    // not have it gives 0.
    EXPECT_EQ(t.GetPartNeedles(PartLeftBody, false, true), 8);
    EXPECT_EQ(t.GetPartNeedles(PartLeftBody, true, true), 8);
    EXPECT_EQ(t.GetPartNeedlesBefore(PartLeftBody, OtherClip), 8);
    EXPECT_EQ(t.GetGridRows(PartLeftBody, OtherClip), 6);
    EXPECT_EQ(t.GetGridRows(PartLeftBody, OtherHole), 0);
    EXPECT_TRUE(t.PartHasOther(PartLeftBody, OtherClip));
    EXPECT_FALSE(t.PartHasOther(PartLeftBody, OtherHole));
    EXPECT_FALSE(t.PartHasOther(PartLeftNeck, 0));
}

TEST(CraftCxTotals, RowsAreTruncatedRowByRowAndFollowTheCycles) {
    TotalsPiece piece;
    piece.Fill(PartLeftBody, {{1.5, 0, 3}, {0.25, 0, 1}, {1, -1, 1}});
    // A revolution is two rows, and the fraction is dropped in each row before the repeats: 3 × 3
    // + 0 + 2 = 11. With rows 2 and 3 repeated three times it is 9 + 3 × 2 = 15; cutting only the
    // final sum would give 16.
    EXPECT_EQ(piece.totals().GetPartRows(PartLeftBody, 0), 11);
    ASSERT_TRUE(piece.parts.Rows(PartLeftBody).AddCycle(2, 3, 3));
    EXPECT_EQ(piece.totals().GetPartRows(PartLeftBody, 0), 15);
    EXPECT_EQ(piece.totals().GetPartNeedles(PartLeftBody, false, false), -3);
}

TEST(CraftCxTotals, NeckParts) {
    TotalsPiece piece;
    piece.Fill(PartLeftNeck, {{2.5, -3}, {1, -1}});
    // Only the first neck row counts, 2.5 revolutions or 5 rows. Body parts give 0, and so does a
    // neck with middle needles.
    EXPECT_EQ(piece.totals().GetNeckStartRows(PartLeftNeck), 5);
    EXPECT_EQ(piece.totals().GetNeckStartRows(PartLeftBody), 0);
    piece.fields.SymmetryNeck = 1;
    EXPECT_EQ(piece.totals().GetNeckStartRows(PartRightNeck), 5);
    piece.fields.MiddleNeedles = 1;
    EXPECT_EQ(piece.totals().GetNeckStartRows(PartLeftNeck), 0);

    // For a sleeve the needles of the neck part no longer count, but its rows still do: 5 + 2 = 7.
    piece.fields.NeckKind = tagCraftCxFields::Sleeve;
    EXPECT_EQ(piece.totals().GetPartNeedles(PartLeftNeck, false, false), 0);
    EXPECT_EQ(piece.totals().GetPartRows(PartLeftNeck, 0), 7);
}

TEST(CraftCxTotals, Predicates) {
    tagCraftCxFields f;
    f.NeckKind = -1;
    EXPECT_TRUE(f.IsNoNeck());
    EXPECT_TRUE(f.IsWholePiece());
    EXPECT_FALSE(f.IsNeckCut());
    f.NeckKind = tagCraftCxFields::VNeck;
    f.Side = tagCraftCxFields::LeftSide;
    EXPECT_TRUE(f.IsNeckCut());
    // A neck cut on one side piece has no neck parts of its own, although the piece still counts
    // as whole. The narrowing setting of 3 is ignored for a side piece further down.
    EXPECT_FALSE(f.HasNeckParts());
    EXPECT_TRUE(f.IsLeftSide());
    EXPECT_TRUE(f.IsWholePiece());
    for (const auto& [kind, special] : {std::pair{-1, false}, {0, false}, {7, false}, {1, true}})
        EXPECT_EQ((f.KnitKind = kind, f.IsSpecialKnit()), special) << kind;

    TotalsPiece piece;
    piece.fields.Side = tagCraftCxFields::RightSide;
    piece.settings[CraftCxVNeckNarrowing] = 3;
    EXPECT_EQ(piece.totals().GetVNeckNarrowing(), 0);
}

TEST(CraftCxTotals, WasteAndCottonRows) {
    TotalsPiece piece;
    piece.fields.Rubbishs = 3;
    // With system code 2 an odd number of waste revolutions is rounded up to an even one, 3 to 4.
    // In mode 2 the height is two rows for each of them and one more: 9 or 7.
    EXPECT_EQ(piece.totals(2).GetRubbishRows(), 4);
    EXPECT_EQ(piece.totals(1).GetRubbishRows(), 3);
    piece.settings[CraftCxRubbishMode] = 2;
    EXPECT_EQ(piece.totals(2).GetRubbishHeight(), 9);
    EXPECT_EQ(piece.totals(1).GetRubbishHeight(), 7);
    piece.settings[CraftCxRubbishMode] = 0;
    EXPECT_EQ(piece.totals(2).GetRubbishHeight(), 0);
    // Yarns 7 and 8 are now the same, which adds one row in mode 0, and only with system code 2.
    piece.settings[CraftCxYarn8] = 7;
    EXPECT_EQ(piece.totals(2).GetRubbishHeight(), 1);
    EXPECT_EQ(piece.totals(1).GetRubbishHeight(), 0);

    piece.fields.NeckKind = tagCraftCxFields::Sleeve;
    piece.fields.PullBoard = 1;
    piece.settings[CraftCxYarn5Out] = 1;
    // Four cotton rows stay four even with the yarn going out on a pull board; five get the two
    // extra rows.
    piece.settings[CraftCxCottons] = 4;
    EXPECT_EQ(piece.totals().GetCottonRows(), 4);
    piece.settings[CraftCxCottons] = 5;
    EXPECT_EQ(piece.totals().GetCottonRows(), 7);
}

TEST(CraftCxTotals, CheckFigures) {
    TotalsPiece piece;
    piece.fields.StartNeedles = 101;
    piece.fields.NeedlesOffset = 1;
    piece.fields.MiddleNeedles = 5;
    piece.fields.NeckOffset = 2;
    piece.fields.RibbingKind = 3;  // 2x2
    piece.fields.RibbingSide = 0;  // front 1
    piece.Fill(PartLeftBody, {{2, 4}, {1, -2, 1, OtherClip}, {3, -1, 2}});
    piece.Fill(PartRightBody, {{1, 3}});
    piece.Fill(PartLeftNeck, {{1, -3}});
    piece.Fill(PartRightNeck, {{2, -2}});
    int leftHalf = 0;
    int rightHalf = 0;
    const tagCraftCxCheckFigures f = piece.totals().GetCheckFigures(leftHalf, rightHalf);
    // The needle offset moves the middle to the left half's gain, and the halves still add up to
    // 52 + 49 = 101.
    EXPECT_EQ(leftHalf, 52);
    EXPECT_EQ(rightHalf, 49);
    // The three terms are the rows of the part: 2 × 2, 1 × 2, and 3 × 2 knitted twice. The clip
    // row belongs to the rows up to the clip, so 6 lie below and 12 above. The right body has no
    // clip and reports 0.
    EXPECT_EQ(f.LeftBodyRows, 4 + 2 + 12);
    EXPECT_EQ(f.LeftRowsToClip, 6);
    EXPECT_EQ(f.LeftRowsAboveClip, 12);
    EXPECT_EQ(f.RightBodyRows, 2);
    EXPECT_EQ(f.RightRowsToClip, 0);
    // Each arm starts from its body's needle total and its half. The neck offset of 2 is added on
    // the left and taken off on the right, and the last two terms cancel out, leaving 54 and 50.
    EXPECT_EQ(f.LeftArmNeedles, 0 + 52 + 2 - 3 + 3);
    EXPECT_EQ(f.RightArmNeedles, 3 + 49 - 2 + 2 - 2);
    // The left body counts only up to its clip, which gives 4. The right body has none and counts
    // in full with 3, so the sum is 108 against 104 at the top.
    EXPECT_EQ(f.ClipNeedles, 4 + 101 + 3);
    EXPECT_EQ(f.TopNeedles, 0 + 101 + 3);
    EXPECT_EQ(f.RibbingFits, 0);
    EXPECT_EQ(f.LeftNeckRows, 2);
    EXPECT_EQ(f.RightNeckRows, 4);
    EXPECT_EQ(f.LeftBodyOffset, 0);
    EXPECT_EQ(f.RightBodyOffset, 3);

    // One start needle less completes the 2x2 ribbing, so the flag changes from 0 to 1.
    piece.fields.StartNeedles = 100;
    EXPECT_EQ(piece.totals().GetCheckFigures(leftHalf, rightHalf).RibbingFits, 1);
}

TEST(CraftCxTotals, DensityUnits) {
    EXPECT_DOUBLE_EQ(ConvertDensity(3.0, true, 1), 3.0);
    // The conversion divides 25.4 by the density, so the same step works in both directions: 2.54
    // becomes 10 and 10 becomes 2.54. With a last argument of 1 the value passes through
    // unchanged.
    EXPECT_DOUBLE_EQ(ConvertDensity(2.54, true, 0), 10.0);
    EXPECT_DOUBLE_EQ(ConvertDensity(10.0, false, 0), 2.54);
}

}  // namespace
