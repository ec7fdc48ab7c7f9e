#pragma once

#include "flatmachine/craft/gloves/CraftGlovesData.h"

#include <array>

namespace velmar {

// The whole-glove values of the gloves craft dialog, each a full integer at
// its default; a list field holds the position of its entry.
struct tagCraftGlovesFields {
    int PatternWidth = 0;
    int StartNeedle = 0;
    int Type = CircleFinger;
    int CircleStartNeedle = 2;
    int CircleAddNeedle = 2;
    int RibbingType = Ribbing1x1;
    int ClipType = 0;
    int ClipTransition = 0;
    int NarrowTotalNeedle = 0;
    int NarrowNeedle = 0;
    int OutMode = 0;

    friend bool operator==(const tagCraftGlovesFields&, const tagCraftGlovesFields&) = default;
};

// One row of the parts list read as numbers; a cleared row reads so.
struct tagCraftGlovesPartValues {
    int Width = 0;
    int Height = 0;
    int Yarn = 1;
    int Overlap = 0;

    friend bool operator==(const tagCraftGlovesPartValues&,
                           const tagCraftGlovesPartValues&) = default;
};

// The eight rows in part order.
using CraftGlovesParts = std::array<tagCraftGlovesPartValues, kGlovesParts>;

// The gloves craft as its dialog shows it: the whole-glove values and
// whether the circle edits may be used.
class CraftGlovesForm {
public:
    tagCraftGlovesFields& Fields() { return m_fields; }
    const tagCraftGlovesFields& Fields() const { return m_fields; }
    bool CircleEditsEnabled() const { return m_bCircleEnabled; }

    // Every field at its default; the circle edits keep their state.
    void SetDefaults() { m_fields = tagCraftGlovesFields{}; }
    // The circle values belong to circle fingers only.
    void ApplyTypeRule() { m_bCircleEnabled = m_fields.Type == CircleFinger; }

private:
    tagCraftGlovesFields m_fields;
    bool m_bCircleEnabled = true;
};

// The record of a glove: every value cut to the width the record keeps it
// in, which a validated glove always fits.
tagCraftGlovesData MakeCraftGlovesData(const tagCraftGlovesFields& fields,
                                       const CraftGlovesParts& parts);
// The whole-glove values of a record.
tagCraftGlovesFields FieldsOfCraftGlovesData(const tagCraftGlovesData& data);

// The entries of the dialog's lists: Type, Ribbing Type, Clip Type, Clip
// Transition and Out Mode.
inline constexpr int kGlovesTypes = 2;
inline constexpr int kGlovesRibbingTypes = 3;
inline constexpr int kGlovesClipTypes = 1;
inline constexpr int kGlovesClipTransitions = 1;
inline constexpr int kGlovesOutModes = 2;
// Every list value of the record is an entry of its list, as a glove the
// dialog wrote always has.
bool HasListedChoices(const tagCraftGlovesData& data);

}  // namespace velmar
