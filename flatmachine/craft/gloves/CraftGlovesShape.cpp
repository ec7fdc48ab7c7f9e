/*
 * Decides whether a glove can be drawn, stopping at the first broken rule, and gives the message
 * for it. A circle finger's least height comes from CountTipSteps, so its tip settings decide how
 * tall it must be.
 */
#include "flatmachine/craft/gloves/CraftGlovesShape.h"

namespace velmar {
namespace {

constexpr int kFlatFingerLeast = 2;

int leastFingerHeight(const tagCraftGlovesData& data, GlovesPart finger) {
    if (data.Type != CircleFinger) {
        return kFlatFingerLeast;
    }
    return CountTipSteps(data, finger) + kFlatFingerLeast;
}

}  // namespace

int CountTipSteps(const tagCraftGlovesData& data, GlovesPart part) {
    const int width = data.Part(part).Width;
    int steps = 1;
    // Start 4, add 2 and width 9 go 4, 6, 8, 10, giving 4 steps, so such a finger needs 6 rows.
    // The bound on steps ends the loop when the needle count does not grow.
    for (int needles = data.CircleStartNeedle; needles < width && steps <= width; ++steps) {
        needles += data.CircleAddNeedle;
    }
    return steps;
}

CraftGlovesShapeCheck CheckCraftGlovesShape(const tagCraftGlovesData& data) {
    // Tested before the heights, since an add of 0 could otherwise run to width + 1 steps and be
    // reported as a finger height.
    if (data.Type == CircleFinger && data.CircleAddNeedle < 1) {
        return CraftGlovesShapeCheck::CircleAddNeedle;
    }
    for (const GlovesPart finger : kGlovesFingers) {
        if (data.Part(finger).Height < leastFingerHeight(data, finger)) {
            return CraftGlovesShapeCheck::FingerHeight;
        }
    }
    for (const GlovesPart palm : {GlovesPart::FourFingerPalm, GlovesPart::FiveFingerPalm}) {
        if (data.Part(palm).Height < 1) {
            return CraftGlovesShapeCheck::PalmHeight;
        }
    }
    return CraftGlovesShapeCheck::Passed;
}

const char* CraftGlovesShapeMessage(CraftGlovesShapeCheck check) {
    switch (check) {
        case CraftGlovesShapeCheck::Passed:
            return "";
        case CraftGlovesShapeCheck::CircleAddNeedle:
            return "circle add needle err.";
        case CraftGlovesShapeCheck::FingerHeight:
            return "finger height err.";
        case CraftGlovesShapeCheck::PalmHeight:
            return "palm height err.";
    }
    return "";
}

}  // namespace velmar
