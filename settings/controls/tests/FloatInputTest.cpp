/*
 * Checks the plain functions behind a number field, apart from any widget. For a key press,
 * classifyFloatKey makes a FloatKey from the key code, its text and the locale's characters, and
 * judgeFloatKey weighs that against the field and the rules to give a verdict. A paste goes
 * another way: cleanPastedNumber keeps the number at the front of the text, and pasteNumber puts
 * it over the selection or gives nullopt.
 */
#include "settings/controls/FloatInput.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

using prefsmith::FloatField;
// Works as a plain function because caretAt is a static member.
constexpr auto floatCaretAt = &FloatField::caretAt;
using prefsmith::FloatKey;
using prefsmith::FloatRules;
using prefsmith::KeyVerdict;

TEST(FloatInput, JudgesKeysByTextCaretAndRules) {
    struct Case {
        const char* name;
        FloatRules rules;
        FloatField field;
        FloatKey key;
        KeyVerdict verdict;
    };
    const FloatRules twoPlaces{.decimals = 2, .negatives = true};
    const FloatRules wholeSigned{.decimals = 0, .negatives = true};
    const FloatRules unsignedTwo{.decimals = 2, .negatives = false};
    // Selected characters count as already gone, since the key would replace them. With the 5 of
    // "1.25" selected, one decimal is left and another digit fits into two places; with the point
    // of "1.2" selected, a new point is the only one. A space is refused but a letter is
    // swallowed, so the two verdicts must stay apart.
    const Case cases[] = {
        {"a third decimal digit", twoPlaces, floatCaretAt("1.25", 4), FloatKey::Digit,
         KeyVerdict::Refuse},
        {"a digit before the point", twoPlaces, floatCaretAt("1.25", 1), FloatKey::Digit,
         KeyVerdict::Pass},
        {"a digit over selected decimals",
         twoPlaces,
         {.text = "1.25", .selectionStart = 3, .selectionEnd = 4},
         FloatKey::Digit,
         KeyVerdict::Pass},
        {"a point with no decimal places", wholeSigned, floatCaretAt("12", 2), FloatKey::Point,
         KeyVerdict::Refuse},
        {"a second point before the first", twoPlaces, floatCaretAt("1.2", 1), FloatKey::Point,
         KeyVerdict::Refuse},
        {"a point over the selected point",
         twoPlaces,
         {.text = "1.2", .selectionStart = 1, .selectionEnd = 2},
         FloatKey::Point,
         KeyVerdict::Pass},
        {"a digit in front of the sign", twoPlaces, floatCaretAt("-1", 0), FloatKey::Digit,
         KeyVerdict::Refuse},
        {"minus at the start", wholeSigned, floatCaretAt("12", 0), FloatKey::Minus,
         KeyVerdict::Pass},
        {"minus inside", wholeSigned, floatCaretAt("12", 1), FloatKey::Minus, KeyVerdict::Refuse},
        {"a second minus", wholeSigned, floatCaretAt("-12", 0), FloatKey::Minus,
         KeyVerdict::Refuse},
        {"minus over the selected sign",
         wholeSigned,
         {.text = "-12", .selectionStart = 0, .selectionEnd = 1},
         FloatKey::Minus,
         KeyVerdict::Pass},
        {"minus without negatives", unsignedTwo, floatCaretAt("", 0), FloatKey::Minus,
         KeyVerdict::Refuse},
        {"minus into an empty field", wholeSigned, floatCaretAt("", 0), FloatKey::Minus,
         KeyVerdict::Pass},
        {"a point into an empty field", wholeSigned, floatCaretAt("", 0), FloatKey::Point,
         KeyVerdict::Pass},
        {"space", twoPlaces, floatCaretAt("1", 1), FloatKey::Space, KeyVerdict::Refuse},
        {"a letter", twoPlaces, floatCaretAt("1", 1), FloatKey::Other, KeyVerdict::Swallow},
        {"Backspace", twoPlaces, floatCaretAt("1.25", 4), FloatKey::Control, KeyVerdict::Pass},
        {"Ctrl+V", twoPlaces, floatCaretAt("-1", 0), FloatKey::Clipboard, KeyVerdict::Pass},
    };
    for (const Case& c : cases) {
        // Puts the row's name into a failure message, as all rows share one check.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefsmith::judgeFloatKey(c.key, c.field, c.rules), c.verdict);
    }
}

TEST(FloatInput, ClassifiesQtKeys) {
    const prefsmith::LocaleCharacters comma{.point = u',', .minus = u'-'};
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_7, false, "7", comma), FloatKey::Digit);
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_Comma, false, ",", comma), FloatKey::Point);
    // The period counts as a point even where the locale writes a comma.
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_Period, false, ".", comma), FloatKey::Point);
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_V, true, "", comma), FloatKey::Clipboard);
    // The same key without Ctrl is an ordinary letter.
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_V, false, "v", comma), FloatKey::Other);
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_Plus, false, "+", comma), FloatKey::Other);
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_Left, false, "", comma), FloatKey::Control);
    // Keys that bring no text, such as arrows and function keys, are Control and so get through to
    // the widget.
    EXPECT_EQ(prefsmith::classifyFloatKey(Qt::Key_F5, false, "", comma), FloatKey::Control);
}

TEST(FloatInput, CleansPastedText) {
    const FloatRules signedRules{.decimals = 2, .negatives = true};
    const FloatRules unsignedRules{.decimals = 2, .negatives = false};
    // The decimals stay whole here although the rules allow two; the cut to "-3.14" belongs to
    // pasteNumber.
    EXPECT_EQ(prefsmith::cleanPastedNumber(" \t-3.14159abc", signedRules), "-3.14159");
    // A sign that is not allowed ends the number before it starts, so the digits behind it are not
    // taken as a positive number.
    EXPECT_EQ(prefsmith::cleanPastedNumber("  -3.14159abc", unsignedRules), "");
    EXPECT_EQ(prefsmith::cleanPastedNumber("1.2.3", signedRules), "1.2");
    // Blanks in front are skipped, but a letter in front leaves nothing.
    EXPECT_EQ(prefsmith::cleanPastedNumber("x12", signedRules), "");
}

TEST(FloatInput, PastesOverTheSelection) {
    struct Case {
        const char* name;
        FloatRules rules;
        FloatField field;
        QString pasted;
        // nullopt stands for a paste that is refused.
        std::optional<FloatField> result;
    };
    const FloatRules twoPlaces{.decimals = 2, .negatives = true};
    const FloatRules whole{.decimals = 0, .negatives = true};
    // Pasting "5.5" behind "1.2" drops the pasted point, because the field keeps its own, and only
    // one more decimal fits, which gives "1.25" with the caret at 4. With no decimals allowed,
    // "3.7" becomes "3": it is cut, not rounded to 4.
    const Case cases[] = {
        {"decimals cut", twoPlaces, floatCaretAt("", 0), "-3.14159", floatCaretAt("-3.14", 5)},
        {"the pasted point dropped beside a kept one", twoPlaces, floatCaretAt("1.2", 3), "5.5",
         floatCaretAt("1.25", 4)},
        {"a number over a selection",
         twoPlaces,
         {.text = "1.25", .selectionStart = 0, .selectionEnd = 4},
         "7.5",
         floatCaretAt("7.5", 3)},
        {"into a negative number with nothing selected", twoPlaces, floatCaretAt("-12", 3), "7",
         std::nullopt},
        {"a sign after the start", twoPlaces, floatCaretAt("12", 1), "-1", std::nullopt},
        {"nothing left to paste", twoPlaces, floatCaretAt("12", 1), "", std::nullopt},
        {"no point where no decimals are allowed", whole, floatCaretAt("", 0), "3.7",
         floatCaretAt("3", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FloatField> pasted = prefsmith::pasteNumber(c.field, c.pasted, c.rules);
        // Has to be an ASSERT: the checks below read c.result, which would be empty if a paste
        // went through that should have been refused.
        ASSERT_EQ(pasted.has_value(), c.result.has_value());
        if (pasted) {
            EXPECT_EQ(pasted->text, c.result->text);
            EXPECT_EQ(pasted->selectionStart, c.result->selectionStart);
            // Start and end are both compared, so a paste that left something selected would fail.
            EXPECT_EQ(pasted->selectionEnd, c.result->selectionEnd);
        }
    }
}

}  // namespace
