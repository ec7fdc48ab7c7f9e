// The craft bill's fields and the rules that enable its controls.
#include "flatmachine/craft/CraftCxForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmar::CraftCxForm;
using velmar::tagCraftCxFields;
using FormControl = velmar::CraftCxControl;

// A form over a knit canvas of 241 columns, its rules applied as after the
// dialog showed it.
CraftCxForm ShownForm() {
    // With 241 columns, the KnitCenterCol of 120 that the first test expects equals 241 / 2 in
    // whole numbers, so changing the width here also moves that expected value.
    CraftCxForm form(241);
    // IsEnabled answers from the states the rules set, so they run once here before a test changes
    // a field.
    form.UpdateControlStates();
    return form;
}

// Pins the defaults the other tests start from: a sleeve without ribbing, with the pull board on
// and no density that would open Preview. A changed default can therefore upset later tests that
// do not set the field themselves.
TEST(CraftCxForm, ANewCraftBillIsASleeveWithAPullBoard) {
    const CraftCxForm form = ShownForm();
    const tagCraftCxFields& f = form.Fields();
    EXPECT_EQ(f.StartNeedles, 120);
    EXPECT_EQ(f.Rubbishs, 40);
    EXPECT_EQ(f.Ribbings, 10);
    EXPECT_EQ(f.NeckKind, tagCraftCxFields::Sleeve);
    EXPECT_EQ(f.KnitCenterCol, 120);
    EXPECT_EQ(f.KnitCenterRow, 1);
    EXPECT_EQ(std::tuple(f.MarginHorzUp, f.MarginHorzDown, f.MarginVert), std::tuple(4, 2, 4));
    EXPECT_FALSE(form.IsEnabled(FormControl::Rubbishs)) << "the pull board knits the waste";
    EXPECT_FALSE(form.IsEnabled(FormControl::Preview));
    EXPECT_FALSE(form.ShowsRightBody());
    EXPECT_EQ(f.RibbingSide, tagCraftCxFields::kNoRibbingSide) << "no ribbing has no side";
}

TEST(CraftCxForm, RibbingKindsWithoutACycleSideHaveNoSide) {
    const struct {
        // Kinds 0, 8 and -1 have no side. The sided kinds lie on both sides of 8, so a simple
        // range check on the kind would not pass.
        int kind;
        bool sided;
    } cases[] = {{0, false}, {8, false}, {-1, false}, {1, true}, {7, true}, {9, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        CraftCxForm form = ShownForm();
        form.Fields().RibbingKind = test.kind;
        // Side 2 is a real choice made before the rule runs. Kind 7 must keep it, while kind 8
        // must replace it with kNoRibbingSide, so the rule has to reset the field as well as
        // disable the control.
        form.Fields().RibbingSide = 2;
        form.ApplyRibbingKindRule();
        EXPECT_EQ(form.IsEnabled(FormControl::RibbingSide), test.sided);
        EXPECT_EQ(form.Fields().RibbingSide, test.sided ? 2 : tagCraftCxFields::kNoRibbingSide);
    }
}

TEST(CraftCxForm, TheNeckKindDecidesSidesSplitsMarksAndNeckNeedles) {
    // These four controls open and close together, so one expected value per neck kind covers
    // them. It differs from the cut column: the dummy neck has needles but no sides or splits.
    const FormControl neckNeedles[] = {FormControl::LeftNeedles, FormControl::RightNeedles,
                                       FormControl::MiddleNeedles, FormControl::NeckOffset};
    const struct {
        const char* name;
        int neck;
        bool cut;
        bool middleMark;
        bool needles;
    } cases[] = {
        {.name = "v neck", .neck = 0, .cut = true, .middleMark = false, .needles = true},
        {.name = "dummy(tuck)", .neck = 1, .cut = false, .middleMark = true, .needles = true},
        {.name = "circle neck", .neck = 3, .cut = true, .middleMark = false, .needles = true},
        {.name = "sleeve", .neck = 4, .cut = false, .middleMark = true, .needles = false},
        {.name = "none", .neck = -1, .cut = false, .middleMark = true, .needles = false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CraftCxForm form = ShownForm();
        tagCraftCxFields& f = form.Fields();
        // Each case starts from a v neck, where the sides and splits are open, so a kind that
        // forbids them has something to close. The fields are a reference into the form, and a
        // write changes no control until a rule is applied.
        f.NeckKind = tagCraftCxFields::VNeck;
        form.ApplyNeckKindRule();
        f.Side = tagCraftCxFields::WholePiece;
        f.VNeckSplit = f.CNeckSplit = 1;
        // The mark is ticked while the neck is still a v neck, which does not allow one. No rule
        // runs in between, so the second ApplyNeckKindRule alone decides whether it stays: 1 for
        // the dummy neck, 0 for the circle neck.
        f.MiddleMark = 1;
        f.NeckKind = test.neck;
        form.ApplyNeckKindRule();
        EXPECT_EQ(form.IsEnabled(FormControl::Side), test.cut);
        EXPECT_EQ(form.IsEnabled(FormControl::VNeckSplit), test.cut);
        EXPECT_EQ(form.IsEnabled(FormControl::CNeckSplit), test.cut);
        // The split value is open here only because VNeckSplit was ticked above; a cut neck
        // without the tick would leave it closed.
        EXPECT_EQ(form.IsEnabled(FormControl::VNeckSplitValue), test.cut);
        // Both splits were set to 1, so 2 means that the rule kept both and 0 that it cleared
        // both.
        EXPECT_EQ(f.VNeckSplit + f.CNeckSplit, test.cut ? 2 : 0);
        EXPECT_EQ(form.IsEnabled(FormControl::MiddleMark), test.middleMark);
        EXPECT_EQ(f.MiddleMark, test.middleMark ? 1 : 0);
        for (const FormControl control : neckNeedles) {
            EXPECT_EQ(form.IsEnabled(control), test.needles);
        }
    }
}

TEST(CraftCxForm, ASidePieceHasNoNeckSplitsAndAWholeOneGetsThemBack) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    f.NeckKind = tagCraftCxFields::VNeck;
    form.ApplyNeckKindRule();
    // Ticking the split changes only the field; ApplyVNeckSplitRule then opens the value that goes
    // with it.
    f.VNeckSplit = f.CNeckSplit = 1;
    form.ApplyVNeckSplitRule();
    EXPECT_TRUE(form.IsEnabled(FormControl::VNeckSplitValue));

    f.Side = tagCraftCxFields::LeftSide;
    form.ApplySideRule();
    for (const FormControl control : {FormControl::VNeckSplit, FormControl::CNeckSplit,
                                      FormControl::VNeckIntarsia, FormControl::VNeckSplitValue}) {
        EXPECT_FALSE(form.IsEnabled(control));
    }
    // Closing the controls is not enough: a tick left on a side piece would still be in the fields
    // although the user could no longer reach it.
    EXPECT_EQ(f.VNeckSplit + f.CNeckSplit + f.VNeckIntarsia, 0);

    // Returning to the whole piece opens the controls but does not bring back the cleared ticks.
    // VNeckSplit is still 0, so its value stays closed, and with no split the intarsia is open.
    f.Side = tagCraftCxFields::WholePiece;
    form.ApplySideRule();
    EXPECT_TRUE(form.IsEnabled(FormControl::VNeckSplit));
    EXPECT_TRUE(form.IsEnabled(FormControl::VNeckIntarsia));
    EXPECT_FALSE(form.IsEnabled(FormControl::VNeckSplitValue)) << "the split is not ticked";
}

TEST(CraftCxForm, AVNeckSplitExcludesTheVNeckIntarsia) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    f.NeckKind = tagCraftCxFields::CircleNeck;
    form.ApplyNeckKindRule();
    // Both are ticked at once to show which one gives way: the split stays and the intarsia is
    // cleared.
    f.VNeckIntarsia = 1;
    f.VNeckSplit = 1;
    form.ApplyVNeckSplitRule();
    EXPECT_EQ(f.VNeckIntarsia, 0);
    EXPECT_FALSE(form.IsEnabled(FormControl::VNeckIntarsia));
    // Unticking the split makes the intarsia available again; the test does not expect its old
    // tick to return.
    f.VNeckSplit = 0;
    form.ApplyVNeckSplitRule();
    EXPECT_TRUE(form.IsEnabled(FormControl::VNeckIntarsia));
}

TEST(CraftCxForm, TheMiddleMarkValueNeedsATickedMiddleMark) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    // A sleeve allows a middle mark, so what keeps the value closed here is the missing tick, not
    // the neck kind.
    EXPECT_FALSE(form.IsEnabled(FormControl::MiddleMarkValue));
    f.MiddleMark = 1;
    form.ApplyMiddleMarkRule();
    EXPECT_TRUE(form.IsEnabled(FormControl::MiddleMarkValue));
    f.NeckKind = tagCraftCxFields::VNeck;
    // ApplyMiddleMarkRule is not called again, so the neck rule itself has to carry the change
    // through to the value.
    form.ApplyNeckKindRule();
    EXPECT_FALSE(form.IsEnabled(FormControl::MiddleMarkValue)) << "no middle mark on a cut neck";
}

TEST(CraftCxForm, EditsLeftFollowTheirRules) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    // The value is brought down to an even number and never below 2: 5 becomes 4, 6 stays, and 1,
    // 0 and -3 all become 2. Only the first entry names std::pair, because the type of the list is
    // deduced from it.
    for (const auto& [typed, kept] : {std::pair{5, 4}, {1, 2}, {-3, 2}, {6, 6}, {0, 2}}) {
        SCOPED_TRACE(typed);
        f.VNeckSplitValue = typed;
        form.NormaliseVNeckSplitValue();
        EXPECT_EQ(f.VNeckSplitValue, kept);
    }

    // An odd count such as 121 has a middle needle to take, with 60 on either side; 120 has none,
    // so the control closes and its tick is cleared.
    f.StartNeedles = 121;
    form.ApplyStartNeedlesRule();
    EXPECT_TRUE(form.IsEnabled(FormControl::TakeMiddlePin));
    f.TakeMiddlePin = 1;
    f.StartNeedles = 120;
    form.ApplyStartNeedlesRule();
    EXPECT_FALSE(form.IsEnabled(FormControl::TakeMiddlePin));
    EXPECT_EQ(f.TakeMiddlePin, 0);

    // The limit lies at or above 0.00001 and below 0.00002, so a density that is almost zero
    // counts as not entered. A horizontal density of 5.0 does not make up for a missing vertical
    // one.
    for (const auto& [vertical, horizontal, enabled] :
         {std::tuple{0.0, 5.0, false}, {0.00001, 5.0, false}, {0.00002, 0.01, true}}) {
        f.DensityVert = vertical;
        f.DensityHorz = horizontal;
        form.ApplyDensityRule();
        EXPECT_EQ(form.IsEnabled(FormControl::Preview), enabled) << vertical << " " << horizontal;
    }
}

TEST(CraftCxForm, KeepKnitOpensTheKnitCentreAndMargins) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    const FormControl kept[] = {FormControl::KeepIntarsia,   FormControl::KnitCenterCol,
                                FormControl::KnitCenterRow,  FormControl::MarginHorzUp,
                                FormControl::MarginHorzDown, FormControl::MarginVert};
    f.KeepKnit = 1;
    form.ApplyKeepKnitRule();
    for (const FormControl control : kept) {
        EXPECT_TRUE(form.IsEnabled(control));
    }
    // KeepIntarsia is ticked before KeepKnit is taken away, so the rule must clear the dependent
    // tick as well as close its control.
    f.KeepIntarsia = 1;
    f.KeepKnit = 0;
    form.ApplyKeepKnitRule();
    EXPECT_EQ(f.KeepIntarsia, 0);
    for (const FormControl control : kept) {
        EXPECT_FALSE(form.IsEnabled(control));
    }
}

TEST(CraftCxForm, NewKeepsPreviewAndTheDensitiesConvertBetweenUnits) {
    CraftCxForm form = ShownForm();
    tagCraftCxFields& f = form.Fields();
    f.DensityVert = 10.0;
    f.DensityHorz = 20.0;
    form.ApplyDensityRule();
    // Switching the pull board off gives SetDefaults something to restore; the closed Rubbishs
    // below then depends on the board being on again.
    f.PullBoard = 0;
    form.SetDefaults();
    form.ApplyNewRules();
    // ApplyNewRules leaves the Preview state as the last ApplyDensityRule set it, so the button
    // stays open after New.
    EXPECT_TRUE(form.IsEnabled(FormControl::Preview)) << "until a density edit is left";
    EXPECT_FALSE(form.IsEnabled(FormControl::Rubbishs));

    // Argument 0 multiplies by 10 / 2.54, turning 2.54 into 10.0, and argument 1 divides by the
    // same factor. EXPECT_DOUBLE_EQ allows the small rounding error of the round trip.
    f.DensityVert = 2.54;
    form.ConvertDensities(0);
    EXPECT_DOUBLE_EQ(f.DensityVert, 10.0);
    form.ConvertDensities(1);
    EXPECT_DOUBLE_EQ(f.DensityVert, 2.54);
}

}  // namespace
