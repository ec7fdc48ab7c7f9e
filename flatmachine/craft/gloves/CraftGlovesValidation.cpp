/*
 * Checks a filled-in gloves form in two layers and reports the first failure as a message, in some
 * cases with the control to focus. CheckCraftGlovesRanges tests each value alone against its
 * range; ValidateCraftGloves runs that first, then the rules that tie widths, overlaps, canvas and
 * shape together. The later rules add and multiply the values directly, so they rely on the ranges
 * having passed.
 */
#include "flatmachine/craft/gloves/CraftGlovesValidation.h"

#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/gloves/CraftGlovesShape.h"
#include "language/LanguageHelper.h"

#include <algorithm>
#include <initializer_list>

namespace velmar {
namespace {

using Focus = CraftGlovesFocus;

constexpr int kMostOverlap = 3;
// The needles the glove's layout needs beside its two palm halves.
constexpr int kSpareColumns = 9;

struct Range {
    int least;
    int most;
};
constexpr Range k16Bits{0, kGlovesMost16};
constexpr Range k8Bits{0, kGlovesMost8};
constexpr Range kYarns{1, 6};

bool fits(int value, Range range) {
    return value >= range.least && value <= range.most;
}

CraftGlovesCheckFailure outOfRange(Range range, Focus focus, int part = -1, int column = -1) {
    return {.message = IntegerRangeMessage(range.least, range.most),
            .focus = focus,
            .part = part,
            .column = column};
}

std::optional<CraftGlovesCheckFailure> checkFieldRanges(const tagCraftGlovesFields& f) {
    struct FieldRange {
        int value;
        Range range;
        Focus focus;
    };
    // The list's order decides which of several bad fields is reported and focused.
    for (const FieldRange& field :
         {FieldRange{f.PatternWidth, k16Bits, Focus::PatternWidth},
          FieldRange{f.StartNeedle, k16Bits, Focus::StartNeedle},
          FieldRange{f.CircleStartNeedle, k8Bits, Focus::CircleStartNeedle},
          FieldRange{f.CircleAddNeedle, k8Bits, Focus::CircleAddNeedle},
          FieldRange{f.NarrowTotalNeedle, k8Bits, Focus::NarrowTotalNeedle},
          FieldRange{f.NarrowNeedle, k8Bits, Focus::NarrowNeedle}}) {
        if (!fits(field.value, field.range)) {
            return outOfRange(field.range, field.focus);
        }
    }
    return std::nullopt;
}

std::optional<CraftGlovesCheckFailure> checkPartRanges(const CraftGlovesParts& parts) {
    for (int part = 0; part < kGlovesParts; ++part) {
        const tagCraftGlovesPartValues& p = parts[static_cast<std::size_t>(part)];
        struct CellRange {
            int value;
            Range range;
            CraftGlovesColumn column;
        };
        // Cells are tested row by row, so a bad overlap in the first part is reported before a bad
        // width in the second.
        for (const CellRange& cell :
             {CellRange{p.Width, k16Bits, GlovesWidth}, CellRange{p.Height, k16Bits, GlovesHeight},
              CellRange{p.Yarn, kYarns, GlovesYarn}, CellRange{p.Overlap, k8Bits, GlovesOverlap}}) {
            if (!fits(cell.value, cell.range)) {
                return outOfRange(cell.range, Focus::PartCell, part, cell.column);
            }
        }
    }
    return std::nullopt;
}

// The needles a part adds to the palm beside the part before it: its width
// less its overlap; none when the overlap is the wider.
std::optional<int> addedWidth(const tagCraftGlovesPartValues& part) {
    // Without this test a negative width would be added and could make a wrong sum come out right.
    if (part.Overlap > part.Width) {
        return std::nullopt;
    }
    return part.Width - part.Overlap;
}

// `base` and the added widths of `parts` make `whole`.
bool isSumOf(int whole, int base, std::initializer_list<tagCraftGlovesPartValues> parts) {
    // A little finger of 12 as base and three fingers of 14 with overlap 2 give 12 + 3 * 12 = 48,
    // the one four-finger palm width accepted for them.
    int sum = base;
    for (const tagCraftGlovesPartValues& part : parts) {
        const std::optional<int> added = addedWidth(part);
        if (!added) {
            return false;
        }
        sum += *added;
    }
    return sum == whole;
}

// The needles after which the ribbing repeats, matching the pattern lengths 2, 3 and 4 in
// ribbingKind. A type other than 2x1 and 2x2 counts as 2.
int ribbingCycle(int ribbingType) {
    switch (ribbingType) {
        case Ribbing2x1:
            return 3;
        case Ribbing2x2:
            return 4;
        default:
            break;
    }
    return 2;
}

bool overlapsFit(const CraftGlovesParts& parts) {
    for (const tagCraftGlovesPartValues& part : parts) {
        // A part of width 0 fails here too, as its overlap cannot be below 0.
        if (part.Overlap >= part.Width || part.Overlap > kMostOverlap) {
            return false;
        }
    }
    return true;
}

const tagCraftGlovesPartValues& partOf(const CraftGlovesParts& parts, GlovesPart part) {
    return parts[static_cast<std::size_t>(part)];
}

}  // namespace

std::optional<CraftGlovesCheckFailure> CheckCraftGlovesRanges(
    const CraftGlovesValidationInput& input) {
    if (auto failure = checkFieldRanges(input.fields)) {
        return failure;
    }
    return checkPartRanges(input.parts);
}

std::optional<CraftGlovesCheckFailure> ValidateCraftGloves(
    const CraftGlovesValidationInput& input) {
    if (auto failure = CheckCraftGlovesRanges(input)) {
        return failure;
    }
    const tagCraftGlovesFields& f = input.fields;
    const auto part = [&input](GlovesPart which) { return partOf(input.parts, which); };
    const int palm4 = part(GlovesPart::FourFingerPalm).Width;
    const int palm5 = part(GlovesPart::FiveFingerPalm).Width;
    const int thumb = part(GlovesPart::Thumb).Width;
    const int ribbing = part(GlovesPart::Ribbing).Width;
    if (!isSumOf(palm4, part(GlovesPart::LittleFinger).Width,
                 {part(GlovesPart::RingFinger), part(GlovesPart::MiddleFinger),
                  part(GlovesPart::IndexFinger)})) {
        return CraftGlovesCheckFailure{.message = u"4 fingle palm width err."_qs};
    }
    if (!isSumOf(palm5, palm4, {part(GlovesPart::Thumb)})) {
        return CraftGlovesCheckFailure{.message = u"5 fingle palm width err."_qs};
    }
    // A palm of 60 and a narrowing of 12 allow a ribbing up to 48; a narrowing above the palm
    // makes the limit negative and refuses every width.
    if (ribbing > palm5 - f.NarrowTotalNeedle) {
        return CraftGlovesCheckFailure{.message = u"ribbing width err."_qs};
    }
    // The wider of the entered width and the layout counts: start needle 10, thumb 14 and palm 48
    // need 10 + 2 * 62 + 9 = 143 columns even if PatternWidth is 120.
    if (const int columns =
            std::max(f.PatternWidth, f.StartNeedle + 2 * (thumb + palm4) + kSpareColumns);
        columns > input.canvas.width()) {
        return CraftGlovesCheckFailure{.message = ColsOutOfRangeMessage(columns, input.canvas),
                                       .focus = Focus::PatternWidth};
    }
    if (!overlapsFit(input.parts)) {
        return CraftGlovesCheckFailure{.message = u"overlap err."_qs};
    }
    // The cuff tables divide the width by the cycle, so a remainder would leave needles without
    // transfer cells. A width of 48 suits all three cycles; 50 suits only the cycle of 2.
    if (ribbing % ribbingCycle(f.RibbingType) != 0) {
        return CraftGlovesCheckFailure{.message = u"ribbing width err."_qs};
    }
    // Generate applies the same check, so the same data is not refused there for its shape.
    if (const CraftGlovesShapeCheck shape =
            CheckCraftGlovesShape(MakeCraftGlovesData(f, input.parts));
        shape != CraftGlovesShapeCheck::Passed) {
        return CraftGlovesCheckFailure{.message =
                                           QString::fromLatin1(CraftGlovesShapeMessage(shape))};
    }
    return std::nullopt;
}

QString IntegerRangeMessage(int least, int most) {
    // The text is translated with its markers still in it, so one entry serves every range; the
    // arg calls then fill %1 and %2 in turn.
    return CLanguageHelper::GetLangString(u"Please enter an integer between %1 and %2."_qs)
        .arg(least)
        .arg(most);
}

}  // namespace velmar
