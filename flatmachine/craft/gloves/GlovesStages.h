#pragma once

#include "flatmachine/craft/gloves/CraftGlovesData.h"
#include "flatmachine/craft/gloves/GlovesRowWriter.h"

#include <array>
#include <cstdint>

// The stages of a glove, each drawing its rows on from the writer's current
// row. A stage gives false as soon as its next rows do not fit on the canvas
// (or, for the cuff, when Ribbing Type is not 0, 1 or 2); the rows before
// stay drawn.
namespace velmar {

// The stitch codes the stages knit and transfer with.
inline constexpr std::uint8_t kGlovesTuck = 5;
inline constexpr std::uint8_t kGlovesFront = 8;
inline constexpr std::uint8_t kGlovesBack = 9;
inline constexpr std::uint8_t kGlovesOutside = 16;
inline constexpr std::uint8_t kGlovesFall = 17;
inline constexpr std::uint8_t kGlovesFrontToBack = 100;
inline constexpr std::uint8_t kGlovesBackToFront = 110;

// The column at which each part starts, in part order, kept as 16-bit
// columns as the record keeps its widths.
using GlovesPositions = std::array<std::uint16_t, kGlovesParts>;
GlovesPositions GlovesStagePositions(const tagCraftGlovesData& data);

// A finger or the thumb, from its yarn-in to its end rows. All but the
// little finger are joined to the part before by their overlap.
bool DrawFinger(GlovesRowWriter& rows, const GlovesPositions& at, GlovesPart finger, bool joined);
bool DrawFourFingerPalm(GlovesRowWriter& rows, const GlovesPositions& at);
bool DrawFiveFingerPalm(GlovesRowWriter& rows, const GlovesPositions& at);
// The cuff by the record's Ribbing Type, which must be 0, 1 or 2.
bool DrawRibbing(GlovesRowWriter& rows, const GlovesPositions& at);
// The closing after the cuff: forward, turn, back and end.
bool DrawClosing(GlovesRowWriter& rows, const GlovesPositions& at);

// Shared rows of the stages.

// Five rows that take the yarn out of work on both sides.
bool YarnOut(GlovesRowWriter& rows, std::uint8_t yarn, GlovesValues values);
// Before the four-finger palm: every yarn in work but `kept` out.
bool TakeOutYarns(GlovesRowWriter& rows, std::uint8_t kept);

// A new yarn's two left yarn-in rows (steps 1 and 2); the second row's sink
// is `secondSink`.
void BringInLeft(GlovesRowWriter& rows, std::uint8_t yarn, int secondSink);
// A new yarn's four right yarn-in rows (steps 5 to 8) beside the part at `a`;
// the third and fourth rows' stitches are given.
void BringInRight(GlovesRowWriter& rows, std::uint8_t yarn, int a, int thirdStitch,
                  int fourthStitch);
// Two fall rows left of the part at `a`.
void FallRows(GlovesRowWriter& rows, int a, int speed);
// Front, back and front rows over the part's width in one carrier group; the
// back row gets `backStep`, the last row step 16.
void FirstKnitRows(GlovesRowWriter& rows, std::uint8_t yarn, int group, int a, int width, int speed,
                   std::uint8_t backStep);
// The colour code that stands for a yarn and the sink its code knits with.
std::uint8_t YarnColor(std::uint8_t yarn);
int SinkForCode(std::uint8_t code);

}  // namespace velmar
