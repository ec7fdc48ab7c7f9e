/*
 * Checks how DateMask turns a field and one key into a new field, without any widget. A case picks
 * a mask with setClassType or setMask, then hands type or backspace a field. The outcome holds the
 * new text, the caret and a beep flag, and its field is the input for the next key, so longer
 * entries chain outcomes.
 */
#include "settings/controls/DateMask.h"

#include <gtest/gtest.h>

namespace {

using prefsmith::DateMask;
using prefsmith::DateMode;
using prefsmith::MaskField;
constexpr auto dateCaretAt = &MaskField::caretAt;
using prefsmith::MaskOutcome;

// Types `keys` from the caret on, as the edit would, and gives the last outcome.
MaskOutcome typeAll(DateMask& mask, MaskField field, const QString& keys) {
    MaskOutcome outcome{.field = field};
    for (const QChar key : keys) {
        // Later keys replace the outcome, so a beep from an earlier key is lost and just the last
        // one is seen.
        outcome = mask.type(outcome.field, key);
    }
    return outcome;
}

TEST(DateMask, ClassTypesSetModeAndEmptyField) {
    DateMask mask;
    EXPECT_TRUE(mask.setClassType("dateedit"));
    EXPECT_EQ(mask.mode(), DateMode::Date);
    EXPECT_EQ(mask.emptyText(), "    -  -  ");
    EXPECT_TRUE(mask.setClassType("TimeEdit"));
    EXPECT_EQ(mask.emptyText(), "  :  ");
    EXPECT_TRUE(mask.setClassType("DATETIMEEDIT"));
    EXPECT_EQ(mask.emptyText(), "    -  -     :  ");
    EXPECT_EQ(mask.formatted(QDateTime(QDate(2026, 3, 4), QTime(5, 6))), "2026-03-04 05:06");
    // An unknown class type also clears the mask left by the call before it.
    EXPECT_FALSE(mask.setClassType("NUMBEREDIT"));
    EXPECT_FALSE(mask.active());
    EXPECT_EQ(mask.emptyText(), std::nullopt);
}

TEST(DateMask, RepairsADateThatDoesNotReadAndThenOverwrites) {
    DateMask mask;
    mask.setClassType("DATEEDIT");
    MaskOutcome typed = mask.type(dateCaretAt("    -  -  ", 0), u'2');
    // The blank month and day become 01, while the year keeps its blanks until it is typed.
    EXPECT_EQ(typed.field.text, "2   -01-01");
    EXPECT_EQ(typed.field.selectionStart, 1);
    EXPECT_FALSE(typed.beep);

    typed = typeAll(mask, typed.field, "026");
    EXPECT_EQ(typed.field.text, "2026-01-01");
    // The date now reads: a digit overwrites and the caret steps over the "-".
    typed = mask.type(dateCaretAt("2026-01-01", 6), u'2');
    // Position 6 holds the units of the month, so 01 becomes 02; position 7 is the dash, which
    // puts the caret on 8.
    EXPECT_EQ(typed.field.text, "2026-02-01");
    EXPECT_EQ(typed.field.selectionStart, 8);
    // A day that cannot be: the tens above 3 become 0, the units 1.
    typed = mask.type(dateCaretAt("2026-02-01", 8), u'4');
    // Day 41 is repaired to 01, so the text looks unchanged although the key was taken and the
    // caret moved on.
    EXPECT_EQ(typed.field.text, "2026-02-01");
    EXPECT_EQ(typed.field.selectionStart, 9);
}

TEST(DateMask, RepairsATime) {
    DateMask mask;
    mask.setClassType("TIMEEDIT");
    MaskOutcome typed = mask.type(dateCaretAt("  :  ", 0), u'2');
    // Unlike the year of a date, a half-typed hour is filled up at once.
    EXPECT_EQ(typed.field.text, "20:00");
    EXPECT_EQ(typed.field.selectionStart, 1);
    typed = mask.type(typed.field, u'3');
    EXPECT_EQ(typed.field.text, "23:00");
    EXPECT_EQ(typed.field.selectionStart, 3);
}

TEST(DateMask, RefusesWhatTheMaskDoesNotTake) {
    DateMask mask;
    mask.setClassType("TIMEEDIT");
    EXPECT_TRUE(mask.type(dateCaretAt("12:00", 0), u'x').beep);
    // Position 5 is behind the last character, so there is nothing to overwrite.
    EXPECT_TRUE(mask.type(dateCaretAt("12:00", 5), u'1').beep);
    // Typing at a literal steps over it first.
    const MaskOutcome typed = mask.type(dateCaretAt("12:00", 2), u'3');
    EXPECT_FALSE(typed.beep);
    EXPECT_EQ(typed.field.text, "12:30");
}

TEST(DateMask, BackspaceOnlyMovesTheCaret) {
    DateMask mask;
    mask.setClassType("DATEEDIT");
    MaskOutcome outcome = mask.backspace(dateCaretAt("2026-01-01", 3));
    EXPECT_EQ(outcome.field.text, "2026-01-01");
    EXPECT_EQ(outcome.field.selectionStart, 2);
    EXPECT_FALSE(outcome.beep);
    EXPECT_TRUE(mask.backspace(dateCaretAt("2026-01-01", 0)).beep);
    // A selection is refused too.
    EXPECT_TRUE(
        mask.backspace({.text = "2026-01-01", .selectionStart = 0, .selectionEnd = 4}).beep);
}

TEST(DateMask, OwnMaskDerivesItsLiteralsAndTakesExtraCharacters) {
    DateMask mask;
    mask.setMask("00/00", std::nullopt, "x");
    EXPECT_TRUE(mask.active());
    // An own mask has no date mode, so a half-filled text gets no repair.
    EXPECT_EQ(mask.mode(), DateMode::None);
    MaskOutcome typed = typeAll(mask, dateCaretAt("  /  ", 0), "1x");
    EXPECT_EQ(typed.field.text, "1x/  ");
    EXPECT_EQ(typed.field.selectionStart, 3);
    mask.setMask("00/00", QString("__"), "");
    typed = typeAll(mask, dateCaretAt("  /  ", 0), "12");
    EXPECT_EQ(typed.field.text, "12/  ");  // a pattern of the wrong length is dropped
    // The caret stays on the slash here, whereas the derived literals above let it go on to 3.
    EXPECT_EQ(typed.field.selectionStart, 2);
}

}  // namespace
