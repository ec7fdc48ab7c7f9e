#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include <QString>

#include <optional>

// The checks a craft bill passes before it goes to the generator.
namespace velmar {

// The control a failed check gives the focus to.
enum class CraftCxFocus {
    None,
    StartNeedles,
    RibbingKind,
    NeedlesOffset,
    NeckOffset,
    MiddleNeedles
};

struct CraftCxCheckFailure {
    QString message;  // a base text, or a text already translated
    CraftCxFocus focus = CraftCxFocus::None;
};

struct CraftCxValidationInput {
    const tagCraftCxFields& fields;
    const CraftCxTotals& totals;
    CraftCxPartRows& parts;
    int ribbingModeSetting = 0;  // "ribbing all" checks its start needles whatever it says
    int canvasColumns = 0;
    int canvasRows = 0;
};

// Every check in order; the first that fails.
std::optional<CraftCxCheckFailure> ValidateCraftCx(const CraftCxValidationInput& input);
// The offsets and the canvas size alone, which a preview needs as well.
std::optional<CraftCxCheckFailure> CheckCraftCxSize(const CraftCxValidationInput& input);

}  // namespace velmar
