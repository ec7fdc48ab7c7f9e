/*
 * Translates between the dialog's full integers and the narrower fields of the glove record, and
 * tests the record's list positions. Packing does not check ranges, so callers check the values
 * first; the part count and block length are left for WriteCraftGlovesFile to set.
 */
#include "flatmachine/craft/gloves/CraftGlovesForm.h"

#include <cstddef>

namespace velmar {
namespace {

// Keeps the low 16 bits: 65535 stays as it is, 65536 becomes 0 and -1 becomes 65535.
std::uint16_t low16(int value) {
    return static_cast<std::uint16_t>(value);
}

// Keeps the low 8 bits, so 255 is the largest value that survives and 258 becomes 2.
std::uint8_t low8(int value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

tagCraftGlovesData MakeCraftGlovesData(const tagCraftGlovesFields& fields,
                                       const CraftGlovesParts& parts) {
    tagCraftGlovesData data;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const tagCraftGlovesPartValues& values = parts[index];
        data.parts[index] = {.Width = low16(values.Width),
                             .Height = low16(values.Height),
                             .Yarn = low8(values.Yarn),
                             .Overlap = low8(values.Overlap)};
    }
    data.PatternWidth = low16(fields.PatternWidth);
    data.StartNeedle = low16(fields.StartNeedle);
    data.Type = low8(fields.Type);
    data.CircleStartNeedle = low8(fields.CircleStartNeedle);
    data.CircleAddNeedle = low8(fields.CircleAddNeedle);
    data.RibbingType = low8(fields.RibbingType);
    data.ClipType = low8(fields.ClipType);
    data.ClipTransition = low8(fields.ClipTransition);
    data.NarrowTotalNeedle = low8(fields.NarrowTotalNeedle);
    data.NarrowNeedle = low8(fields.NarrowNeedle);
    data.OutMode = low8(fields.OutMode);
    return data;
}

// Widening loses nothing, so fields within the record's ranges come back unchanged after a trip
// through MakeCraftGlovesData.
tagCraftGlovesFields FieldsOfCraftGlovesData(const tagCraftGlovesData& data) {
    return {.PatternWidth = data.PatternWidth,
            .StartNeedle = data.StartNeedle,
            .Type = data.Type,
            .CircleStartNeedle = data.CircleStartNeedle,
            .CircleAddNeedle = data.CircleAddNeedle,
            .RibbingType = data.RibbingType,
            .ClipType = data.ClipType,
            .ClipTransition = data.ClipTransition,
            .NarrowTotalNeedle = data.NarrowTotalNeedle,
            .NarrowNeedle = data.NarrowNeedle,
            .OutMode = data.OutMode};
}

// Needed for records read from files, whose bytes can hold positions no list has. A Type of 2
// fails, since the two entries are 0 and 1; Clip Type and Clip Transition must be 0.
bool HasListedChoices(const tagCraftGlovesData& data) {
    return data.Type < kGlovesTypes && data.RibbingType < kGlovesRibbingTypes &&
           data.ClipType < kGlovesClipTypes && data.ClipTransition < kGlovesClipTransitions &&
           data.OutMode < kGlovesOutModes;
}

}  // namespace velmar
