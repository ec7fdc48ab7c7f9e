// The checks a craft bill passes at OK: each check's first failure with its
// message and focus, over a piece that passes them all.
#include "flatmachine/craft/CraftCxValidation.h"

#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/tests/CraftCxRowFill.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

using namespace velmar;

using ValidationRow = velmartest::CraftRow;

// A sleeve of 120 start needles with a 1x1 ribbing and no rows, on a canvas
// large enough for every case that does not say otherwise.
struct ValidationPiece {
    // A kind of -1 is refused with "please select ribbing", so each piece starts from a kind that
    // passes, and a case need change only what it tests.
    ValidationPiece() { fields.RibbingKind = 1; }

    // The first number of a row counts double in knitted rows: 100 gives 200 rows, 1 gives 2 and
    // 100.5 gives 201. The second widens the part when positive and narrows it when negative.
    void Fill(CraftCxPart part, std::initializer_list<ValidationRow> rows) {
        velmartest::FillCraftRows(parts.Rows(part), rows);
    }

    // The totals are worked out from the parts and fields on each call, so a test may change the
    // piece, validate again and get an answer for its new state. An empty result means that the
    // piece passes.
    std::optional<CraftCxCheckFailure> Validate() {
        const CraftCxTotals totals(parts, fields, settings, {2, 0});
        return ValidateCraftCx({.fields = fields,
                                .totals = totals,
                                .parts = parts,
                                .ribbingModeSetting = ribbingMode,
                                .canvasColumns = canvasColumns,
                                .canvasRows = canvasRows});
    }

    CraftCxPartRows parts;
    tagCraftCxFields fields;
    tagCraftCxSettings settings;
    // 0 is free ribbing and 1 is full ribbing. Only in full ribbing do the cases below refuse
    // start needles that the ribbing does not fit.
    int ribbingMode = 0;
    int canvasColumns = 1000;
    int canvasRows = 1000;
};

// A case is a change to a passing piece and the failure it must cause. The focus stays None for
// checks that point at no entry field, such as those on the row lists.
struct ValidationCase {
    const char* name;
    std::function<void(ValidationPiece&)> change;
    const char16_t* message = nullptr;  // none: the piece passes
    CraftCxFocus focus = CraftCxFocus::None;
};

void TwoHundredRows(ValidationPiece& p) {
    p.Fill(PartLeftBody, {{100}});  // 200 rows; waste 40 and ribbing 10 by default
}

const ValidationCase kCases[] = {
    {.name = "a plain piece", .change = [](ValidationPiece&) {}},
    {.name = "offset 60 of 120", .change = [](ValidationPiece& p) { p.fields.NeedlesOffset = 60; }},
    {.name = "offset -60 of 120",
     .change = [](ValidationPiece& p) { p.fields.NeedlesOffset = -60; }},
    {.name = "offset 61 of 120",
     .change = [](ValidationPiece& p) { p.fields.NeedlesOffset = 61; },
     .message = u"offset out of range",
     .focus = CraftCxFocus::NeedlesOffset},
    {.name = "offset -61 of 120",
     .change = [](ValidationPiece& p) { p.fields.NeedlesOffset = -61; },
     .message = u"offset out of range",
     .focus = CraftCxFocus::NeedlesOffset},
    {.name = "neck offset 6 of 10 middle needles",
     .change =
         [](ValidationPiece& p) {
             // With 120 start needles the last offset that passes is 60, half of them. Half of the
             // 10 middle needles is 5, so a neck offset of 6 lies just past the same kind of
             // limit.
             p.fields.MiddleNeedles = 10;
             p.fields.NeckOffset = 6;
         },
     .message = u"offset out of range",
     .focus = CraftCxFocus::NeckOffset},
    {.name = "no ribbing, free ribbing",
     .change = [](ValidationPiece& p) { p.fields.RibbingKind = -1; },
     .message = u"please select ribbing",
     .focus = CraftCxFocus::RibbingKind},
    {.name = "no ribbing, full ribbing",
     .change =
         [](ValidationPiece& p) {
             // A missing ribbing is refused with the same message and focus in both modes, so the
             // choice of mode cannot hide it.
             p.fields.RibbingKind = -1;
             p.ribbingMode = 1;
         },
     .message = u"please select ribbing",
     .focus = CraftCxFocus::RibbingKind},
    {.name = "2x1 over 121 needles, free ribbing",
     .change =
         [](ValidationPiece& p) {
             // 121 needles do not fill whole cycles of the 2x1 ribbing. Free ribbing, the default
             // mode here, accepts that; the next case differs only in its mode and is refused.
             p.fields.RibbingKind = 2;
             p.fields.StartNeedles = 121;
         }},
    {.name = "2x1 over 121 needles, full ribbing",
     .change =
         [](ValidationPiece& p) {
             p.fields.RibbingKind = 2;
             p.fields.StartNeedles = 121;
             p.ribbingMode = 1;
         },
     .message = u"start needles is conflict with ribbing",
     .focus = CraftCxFocus::StartNeedles},
    {.name = "widest body on a canvas one column wider",
     .change =
         [](ValidationPiece& p) {
             // The body widens by 10 and narrows back by 10, so its first and last widths are both
             // 120. The case passes or fails by the widest point in between, 10 + 120 + 10 = 140.
             p.Fill(PartLeftBody, {{1, 10}, {1, -10}});
             // One column beyond the widest body is required, so 141 is the smallest canvas that
             // passes. The left body's widening counts on both sides because the body is symmetric
             // by default.
             p.canvasColumns = 10 + 10 + 120 + 1;
         }},
    {.name = "widest body on a canvas just too narrow",
     .change =
         [](ValidationPiece& p) {
             p.Fill(PartLeftBody, {{1, 10}, {1, -10}});
             // 140 columns hold the widest body exactly but leave out the extra column, so the
             // message asks for 141.
             p.canvasColumns = 10 + 10 + 120;
         },
     .message = u"total cols out of range\n"
                u"At least 141 columns are needed; the canvas is 140 columns × 1000 rows."},
    {.name = "200 rows on 400 canvas rows",
     .change =
         [](ValidationPiece& p) {
             TwoHundredRows(p);
             // A canvas with exactly the needed number of rows passes. The next case takes one row
             // away and is refused with 400 as the need.
             p.canvasRows = 400;
         }},
    {.name = "200 rows on 399 canvas rows",
     .change =
         [](ValidationPiece& p) {
             TwoHundredRows(p);
             p.canvasRows = 399;
         },
     .message = u"total rows out of range\n"
                u"At least 400 rows are needed; the canvas is 1000 columns × 399 rows."},
    {.name = "a split v neck needs its rows as well",
     .change =
         [](ValidationPiece& p) {
             TwoHundredRows(p);
             // The neck row of 1 knits 2 rows. With the split these come on top of the 400 that
             // the body needs, so 402 are required and a canvas of 401 is one short.
             p.Fill(PartLeftNeck, {{1}});
             p.fields.VNeckSplit = 1;
             p.canvasRows = 401;
         },
     .message = u"total rows out of range\n"
                u"At least 402 rows are needed; the canvas is 1000 columns × 401 rows."},
    {.name = "bodies of 200 and 202 rows",
     .change =
         [](ValidationPiece& p) {
             // The right body is compared only when the symmetry is off. Its row of 101 knits 202
             // rows against the left's 200.
             p.fields.SymmetryBody = 0;
             TwoHundredRows(p);
             p.Fill(PartRightBody, {{101}});
         },
     .message = u"body rows does not equal"},
    {.name = "a symmetric body of 201 rows",
     .change = [](ValidationPiece& p) { p.Fill(PartLeftBody, {{100.5}}); },
     .message = u"body rows is odd"},
    {.name = "necks of 2 and 4 rows",
     .change =
         [](ValidationPiece& p) {
             p.fields.SymmetryNeck = 0;
             // The body of 200 rows keeps both necks well below its top, so the unequal necks of 2
             // and 4 rows are the fault that is reported, not a neck out of range.
             TwoHundredRows(p);
             p.Fill(PartLeftNeck, {{1}});
             p.Fill(PartRightNeck, {{2}});
         },
     .message = u"neck rows does not equal"},
    {.name = "a neck above its body",
     .change =
         [](ValidationPiece& p) {
             // 5 gives a body of 10 rows and 6 gives a neck of 12, so the neck would reach past
             // the body it is cut from.
             p.Fill(PartLeftBody, {{5}});
             p.Fill(PartLeftNeck, {{6}});
         },
     .message = u"neck rows out of range"},
    {.name = "two clip rows",
     .change =
         [](ValidationPiece& p) {
             p.Fill(PartLeftBody, {{1, 0, 1, OtherClip}, {1, 0, 1, OtherClip}});
         },
     .message = u"clip data error"},
    {.name = "two clip rows on an unused right body",
     .change =
         [](ValidationPiece& p) {
             // The symmetry is left on, so the right body's list is not checked. The same two rows
             // on the left body are refused in the case above.
             p.Fill(PartRightBody, {{1, 0, 1, OtherClip}, {1, 0, 1, OtherClip}});
         }},
    {.name = "widening after the cotton yarn",
     .change =
         [](ValidationPiece& p) {
             // The order of the rows matters here: the second row widens by 2 after the row that
             // carries the cotton yarn mark.
             p.Fill(PartLeftBody, {{1, 0, 1, OtherCottonYarn}, {1, 2}});
         },
     .message = u"cotton data error"},
    {.name = "a sleeve whatever its left and right needles",
     .change =
         [](ValidationPiece& p) {
             // 5 + 70 is 75 and not the 120 start needles, yet it passes, because the arms are
             // held against the needles for a neck and not for a sleeve.
             p.fields.LeftNeedles = 5;
             p.fields.RightNeedles = 70;
         }},
    {.name = "a v neck whose arms hold its needles",
     .change =
         [](ValidationPiece& p) {
             // 60 + 60 make up the 120 start needles. The next case has 61 on the right, which
             // gives 121 and is refused with the focus on the middle needles.
             p.fields.NeckKind = tagCraftCxFields::VNeck;
             p.fields.LeftNeedles = 60;
             p.fields.RightNeedles = 60;
         }},
    {.name = "a v neck whose arms miss a needle",
     .change =
         [](ValidationPiece& p) {
             p.fields.NeckKind = tagCraftCxFields::VNeck;
             p.fields.LeftNeedles = 60;
             p.fields.RightNeedles = 61;
         },
     .message = u"middle needles not match",
     .focus = CraftCxFocus::MiddleNeedles},
    {.name = "a cycle past the left body's rows",
     .change =
         [](ValidationPiece& p) {
             // The body lists two rows, which knit 4. A cycle that ends at 3 is refused all the
             // same, so its end is held against the listed rows and not the knitted ones.
             p.Fill(PartLeftBody, {{1}, {1}});
             p.parts.Cycles().SetCycle(
                 {.Body = 1, .Left = 1, .StartRows = 1, .EndRows = 3, .CycleTimes = 2}, 0);
         },
     .message = u"cycle data error"},
};

TEST(CraftCxValidation, EachCheckRefusesWithItsMessageAndFocus) {
    for (const ValidationCase& test : kCases) {
        SCOPED_TRACE(test.name);
        // A new piece for each case keeps one case's change from reaching the next.
        ValidationPiece piece;
        test.change(piece);
        const std::optional<CraftCxCheckFailure> failure = piece.Validate();
        if (test.message == nullptr) {
            EXPECT_FALSE(failure) << failure->message.toStdString();
            continue;
        }
        // The failure is dereferenced below, so a case that wrongly passes must stop the test
        // here. The cases after it then do not run.
        ASSERT_TRUE(failure);
        // The whole text is compared, including the line with the needed size and the canvas size,
        // so a change to either number in a message shows up here.
        EXPECT_EQ(failure->message, QString::fromUtf16(test.message));
        EXPECT_EQ(failure->focus, test.focus);
    }
}

TEST(CraftCxValidation, TheFirstFailingCheckSpeaks) {
    // Three faults are put in at once and taken away one by one. The message after each step shows
    // the order of the checks: ribbing, then offset, then the clip rows.
    ValidationPiece piece;
    piece.fields.RibbingKind = -1;
    piece.fields.NeedlesOffset = 99;
    piece.Fill(PartLeftBody, {{1, 0, 1, OtherClip}, {1, 0, 1, OtherClip}});
    EXPECT_EQ(piece.Validate()->message, u"please select ribbing"_qs);
    piece.fields.RibbingKind = 1;
    EXPECT_EQ(piece.Validate()->message, u"offset out of range"_qs);
    piece.fields.NeedlesOffset = 0;
    EXPECT_EQ(piece.Validate()->message, u"clip data error"_qs);
}

TEST(CraftCxValidation, RibbingAllIsAlwaysFullRibbing) {
    // The setting is 0, but this kind gives full ribbing anyway. For kind 2 the setting comes back
    // as it is.
    EXPECT_EQ(GetRibbingMode(kRibbingKindAll, 0), 1);
    EXPECT_EQ(GetRibbingMode(2, 0), 0);
    EXPECT_EQ(GetRibbingMode(2, 1), 1);
    // Its cycle of one needle fits any start.
    ValidationPiece piece;
    piece.fields.RibbingKind = kRibbingKindAll;
    // With the 2x1 ribbing this start is refused in full mode.
    piece.fields.StartNeedles = 121;
    EXPECT_FALSE(piece.Validate());
}

}  // namespace
