// The checks a glove passes at OK, on a glove that meets them all and on
// one change of it per case.
#include "flatmachine/craft/gloves/CraftGlovesValidation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmar::CraftGlovesCheckFailure;
using velmar::CraftGlovesParts;
using velmar::GlovesPart;
using velmar::tagCraftGlovesFields;
using GlovesValidationFocus = velmar::CraftGlovesFocus;

// Checks that the glove rules accept a consistent glove and refuse a broken one with the expected
// message, focus and, for a part's cell, row and column. A glove here is the pair of dialog fields
// and part rows that the validator takes. The table tests start from FittingGlove, apply one
// case's change, pass the result through Validate and compare the whole answer, where nullopt
// means accepted. Since the validator reports a single failure, the expected values also pin the
// order of its checks.
struct GlovesValidationGlove {
    tagCraftGlovesFields fields;
    CraftGlovesParts parts;

    // Uses the enumerator's value as the index into `parts` and returns a reference, so a case can
    // change a row in place.
    velmar::tagCraftGlovesPartValues& Part(GlovesPart part) {
        return parts[static_cast<std::size_t>(part)];
    }
};

// Fingers of 10 needles sharing 1 with the finger before: a four-finger
// palm of 37, a thumb of 12 sharing 2 and a five-finger palm of 47; a
// ribbing of 40 below a narrowing of 5. It needs 0 + 2 × (12 + 37) + 9 =
// 107 needles.
GlovesValidationGlove FittingGlove() {
    GlovesValidationGlove glove;
    // The five-finger palm of 47 less this 5 leaves 42 needles, so the ribbing of 40 has 2 to
    // spare.
    glove.fields.NarrowTotalNeedle = 5;
    for (const GlovesPart finger : {GlovesPart::LittleFinger, GlovesPart::RingFinger,
                                    GlovesPart::MiddleFinger, GlovesPart::IndexFinger}) {
        glove.Part(finger) = {.Width = 10, .Height = 20, .Yarn = 1, .Overlap = 1};
    }
    // The little finger has no finger before it to share with, which makes the palm 10 + 9 + 9 + 9
    // = 37.
    glove.Part(GlovesPart::LittleFinger).Overlap = 0;
    glove.Part(GlovesPart::FourFingerPalm) = {.Width = 37, .Height = 10, .Yarn = 2, .Overlap = 0};
    glove.Part(GlovesPart::Thumb) = {.Width = 12, .Height = 15, .Yarn = 3, .Overlap = 2};
    glove.Part(GlovesPart::FiveFingerPalm) = {.Width = 47, .Height = 10, .Yarn = 2, .Overlap = 0};
    glove.Part(GlovesPart::Ribbing) = {.Width = 40, .Height = 8, .Yarn = 4, .Overlap = 0};
    return glove;
}
// Exactly what FittingGlove needs, so one needle more is already too many.
constexpr int kFittingColumns = 107;
// Shown in the text of the column failure; a change here must also be made in the expected
// messages.
constexpr int kCanvasRows = 200;

std::optional<CraftGlovesCheckFailure> Validate(const GlovesValidationGlove& glove, int columns) {
    return velmar::ValidateCraftGloves(
        {.fields = glove.fields, .parts = glove.parts, .canvas = {columns, kCanvasRows}});
}

TEST(CraftGlovesValidation, ZeroValuesPassTheWidthRulesAndFailTheOverlap) {
    const GlovesValidationGlove empty;
    // With all widths 0 the palm sums agree and 0 + 2 × (0 + 0) + 9 = 9 columns are enough, so the
    // overlap is what remains to be refused.
    EXPECT_EQ(Validate(empty, 9), CraftGlovesCheckFailure{.message = u"overlap err."_qs})
        << "an overlap of 0 is not below a width of 0";
    // One column fewer brings the column failure in place of the overlap failure, so the columns
    // are checked first.
    EXPECT_EQ(Validate(empty, 8)->message,
              u"total cols out of range\n"
              u"At least 9 columns are needed; the canvas is 8 columns × 200 rows."_qs);
    EXPECT_EQ(Validate(FittingGlove(), kFittingColumns), std::nullopt);
}

TEST(CraftGlovesValidation, EachRuleRefusesWithItsMessageAndFocus) {
    // Failures written without a focus expect the default one, as the comparison covers the focus
    // too.
    const CraftGlovesCheckFailure palm4{.message = u"4 fingle palm width err."_qs};
    const CraftGlovesCheckFailure palm5{.message = u"5 fingle palm width err."_qs};
    const CraftGlovesCheckFailure ribbingWidth{.message = u"ribbing width err."_qs};
    // Serves two cases: 107 needles plus 1 start needle, and a pattern width of 108. The columns
    // needed are the larger of the computed sum and the pattern width.
    const CraftGlovesCheckFailure totalCols{
        .message =
            u"total cols out of range\n"
            u"At least 108 columns are needed; the canvas is 107 columns × 200 rows."_qs,
        .focus = GlovesValidationFocus::PatternWidth};
    const CraftGlovesCheckFailure overlap{.message = u"overlap err."_qs};
    const struct {
        const char* name;
        std::function<void(GlovesValidationGlove&)> change;
        std::optional<CraftGlovesCheckFailure> failure;
    } cases[] = {
        {.name = "a four-finger palm one needle wider",
         .change = [](GlovesValidationGlove& g) { ++g.Part(GlovesPart::FourFingerPalm).Width; },
         .failure = palm4},
        {.name = "an overlap above its finger's width that the sum would hide",
         .change =
             [](GlovesValidationGlove& g) {
                 // The ring finger now adds 1 - 2 = -1, and the palm is set to 27 to match that
                 // sum. Only a comparison of the overlap with the finger's own width can give the
                 // palm failure here.
                 g.Part(GlovesPart::RingFinger) = {
                     .Width = 1, .Height = 20, .Yarn = 1, .Overlap = 2};
                 g.Part(GlovesPart::FourFingerPalm).Width = 10 - 1 + 9 + 9;
             },
         .failure = palm4},
        {.name = "a five-finger palm one needle narrower",
         .change = [](GlovesValidationGlove& g) { --g.Part(GlovesPart::FiveFingerPalm).Width; },
         .failure = palm5},
        {.name = "a ribbing wider than the palm less its narrowing",
         .change = [](GlovesValidationGlove& g) { g.fields.NarrowTotalNeedle = 8; },
         .failure = ribbingWidth},
        {.name = "the glove just fits the canvas",
         .change = [](GlovesValidationGlove&) {},
         .failure = {}},
        {.name = "one start needle more than the canvas holds",
         .change = [](GlovesValidationGlove& g) { g.fields.StartNeedle = 1; },
         .failure = totalCols},
        {.name = "a pattern wider than the canvas",
         .change = [](GlovesValidationGlove& g) { g.fields.PatternWidth = kFittingColumns + 1; },
         .failure = totalCols},
        {.name = "an overlap of 3",
         .change = [](GlovesValidationGlove& g) { g.Part(GlovesPart::Ribbing).Overlap = 3; },
         .failure = {}},
        {.name = "an overlap of 4 on a wide part",
         .change = [](GlovesValidationGlove& g) { g.Part(GlovesPart::Ribbing).Overlap = 4; },
         .failure = overlap},
        {.name = "ribbing 2x1 of 12",
         .change =
             [](GlovesValidationGlove& g) {
                 // Both 12 and the 14 of the next case are far below the limit of 42, so the
                 // ribbing type decides: 12 is four groups of 2 + 1 needles, 14 leaves 2 over.
                 g.fields.RibbingType = velmar::Ribbing2x1;
                 g.Part(GlovesPart::Ribbing).Width = 12;
             },
         .failure = {}},
        {.name = "ribbing 2x1 of 14",
         .change =
             [](GlovesValidationGlove& g) {
                 g.fields.RibbingType = velmar::Ribbing2x1;
                 g.Part(GlovesPart::Ribbing).Width = 14;
             },
         .failure = ribbingWidth},
        {.name = "ribbing 2x2 of 42",
         .change =
             [](GlovesValidationGlove& g) {
                 // 42 just meets the limit of 47 - 5, so it is not too wide; ten groups of 2 + 2
                 // needles leave 2 over.
                 g.fields.RibbingType = velmar::Ribbing2x2;
                 g.Part(GlovesPart::Ribbing).Width = 42;
             },
         .failure = ribbingWidth},
        {.name = "ribbing 1x1 of 41",
         .change = [](GlovesValidationGlove& g) { g.Part(GlovesPart::Ribbing).Width = 41; },
         .failure = ribbingWidth},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new glove per case keeps one change from reaching the next.
        GlovesValidationGlove glove = FittingGlove();
        test.change(glove);
        EXPECT_EQ(Validate(glove, kFittingColumns), test.failure);
    }
}

// Values the record would cut to its 16 or 8 bits are refused before any
// rule, at their control.
TEST(CraftGlovesValidation, ValuesTheRecordCannotHoldAreRefusedAtTheirControl) {
    // Cut to 8 bits, 258 would become 2 and 256 would become 0; cut to 16 bits, 70000 would become
    // 4464, 65536 would become 0 and -2 would become 65534, so a check made after the cut would
    // judge other numbers. The expected `part` is the row's index in GlovesPart: 1 for the ring
    // finger, 5 for the thumb, 7 for the ribbing.
    const struct {
        const char* name;
        std::function<void(GlovesValidationGlove&)> change;
        CraftGlovesCheckFailure failure;
    } cases[] = {
        {"Pattern Width 70000",
         [](GlovesValidationGlove& g) { g.fields.PatternWidth = 70000; },
         {.message = u"Please enter an integer between 0 and 65535."_qs,
          .focus = GlovesValidationFocus::PatternWidth}},
        {"Narrow Needle 258",
         [](GlovesValidationGlove& g) { g.fields.NarrowNeedle = 258; },
         {.message = u"Please enter an integer between 0 and 255."_qs,
          .focus = GlovesValidationFocus::NarrowNeedle}},
        {"Circle Add Needle 256",
         [](GlovesValidationGlove& g) { g.fields.CircleAddNeedle = 256; },
         {.message = u"Please enter an integer between 0 and 255."_qs,
          .focus = GlovesValidationFocus::CircleAddNeedle}},
        {"a thumb height of 65536",
         [](GlovesValidationGlove& g) { g.Part(GlovesPart::Thumb).Height = 65536; },
         {.message = u"Please enter an integer between 0 and 65535."_qs,
          .focus = GlovesValidationFocus::PartCell,
          .part = 5,
          .column = velmar::GlovesHeight}},
        {"a negative ribbing width",
         [](GlovesValidationGlove& g) { g.Part(GlovesPart::Ribbing).Width = -2; },
         {.message = u"Please enter an integer between 0 and 65535."_qs,
          .focus = GlovesValidationFocus::PartCell,
          .part = 7,
          .column = velmar::GlovesWidth}},
        {"yarn 7",
         [](GlovesValidationGlove& g) { g.Part(GlovesPart::RingFinger).Yarn = 7; },
         {.message = u"Please enter an integer between 1 and 6."_qs,
          .focus = GlovesValidationFocus::PartCell,
          .part = 1,
          .column = velmar::GlovesYarn}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        GlovesValidationGlove glove = FittingGlove();
        test.change(glove);
        EXPECT_EQ(Validate(glove, kFittingColumns), test.failure);
    }
}

}  // namespace
