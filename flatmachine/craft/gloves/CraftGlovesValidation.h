#pragma once

#include "flatmachine/craft/gloves/CraftGlovesForm.h"

#include <QSize>
#include <QString>

#include <optional>

namespace velmar {

// The columns of the parts list.
enum CraftGlovesColumn { GlovesDivision, GlovesWidth, GlovesHeight, GlovesYarn, GlovesOverlap };

// The control a refused glove puts the focus on.
enum class CraftGlovesFocus {
    None,
    PatternWidth,
    StartNeedle,
    CircleStartNeedle,
    CircleAddNeedle,
    NarrowTotalNeedle,
    NarrowNeedle,
    PartCell,  // the cell of `part` and `column`
};

struct CraftGlovesCheckFailure {
    // A base text, or a text already translated and filled in.
    QString message;
    CraftGlovesFocus focus = CraftGlovesFocus::None;
    int part = -1;
    int column = -1;

    friend bool operator==(const CraftGlovesCheckFailure&,
                           const CraftGlovesCheckFailure&) = default;
};

struct CraftGlovesValidationInput {
    const tagCraftGlovesFields& fields;
    const CraftGlovesParts& parts;
    // The knit canvas's size in cells.
    QSize canvas;
};

// The first value that its field of the record cannot hold, the whole-glove
// values before the list's rows; none when every value fits.
std::optional<CraftGlovesCheckFailure> CheckCraftGlovesRanges(
    const CraftGlovesValidationInput& input);

// The rules a glove must meet at OK, in order: every value fits the record;
// the four-finger palm is as wide as the four fingers less their overlaps,
// the five-finger palm as the four-finger palm and the thumb less its
// overlap; the ribbing is no wider than the five-finger palm less the
// narrowing; the glove fits the knit canvas; every overlap is below its
// width and at most 3; the ribbing width is a whole number of ribbing
// cycles; the generator can draw its shape. None when the glove passes.
std::optional<CraftGlovesCheckFailure> ValidateCraftGloves(const CraftGlovesValidationInput& input);

// "Please enter an integer between `least` and `most`.", translated.
QString IntegerRangeMessage(int least, int most);

}  // namespace velmar
