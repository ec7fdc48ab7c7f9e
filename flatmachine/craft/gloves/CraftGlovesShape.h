#pragma once

#include "flatmachine/craft/gloves/CraftGlovesData.h"

// The rules a glove must meet before it can be drawn, beyond the dialog's
// own width rules: they keep the generator's row counts from wrapping and its
// fingertip loop finite. The dialog checks them at OK; the generator refuses
// a glove that breaks them.
namespace velmar {

enum class CraftGlovesShapeCheck {
    Passed,
    CircleAddNeedle,  // a circle finger must widen by at least 1 needle
    FingerHeight,     // below 2 rows (flat) or the tip steps + 2 (circle)
    PalmHeight,       // a palm below 1
};

// The first rule the glove breaks, fingers in part order before the palms.
CraftGlovesShapeCheck CheckCraftGlovesShape(const tagCraftGlovesData& data);
// The message of a broken rule, in English for translation; empty for Passed.
const char* CraftGlovesShapeMessage(CraftGlovesShapeCheck check);

// The steps of a circle finger's tip: 1, and one more for each Circle Add
// Needle that the tip, starting at Circle Start Needle needles, still needs to
// reach the part's width. Never more than width + 1, even with Add 0.
int CountTipSteps(const tagCraftGlovesData& data, GlovesPart part);

// The fingers in knitting order: little, ring, middle, index, thumb.
inline constexpr GlovesPart kGlovesFingers[] = {GlovesPart::LittleFinger, GlovesPart::RingFinger,
                                                GlovesPart::MiddleFinger, GlovesPart::IndexFinger,
                                                GlovesPart::Thumb};

}  // namespace velmar
