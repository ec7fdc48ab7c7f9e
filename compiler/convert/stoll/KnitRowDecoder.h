#pragma once

#include "compiler/convert/stoll/StollRowLists.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

// Decoding the knit-row statement "S:item/item/...;": one item per knitting
// system, each naming for the front and the back bed (split at '-') the
// jacquard symbols that knit, transfer or hand over, with an optional
// "<step>" and "<yarns>" bracket in front and densities in "(...)".
namespace compile::stoll {

// The symbol mask of `text` after one "(...)" group is removed: bit c for
// each symbol of code c up to the first 'N', bit 31 for a character that is
// no symbol; 0 for the text "0".
VEK_EXPORT std::int32_t ParseSelectMask(QString text);

// The masks of the front and back text of "front-back"; the back mask is
// written only when wanted and the text has a back.
VEK_EXPORT void ParseSelectPair(QString text, std::int32_t& front, std::int32_t* back);

// The densities of "x(12.5)-y(13)": a value with a fraction in hundredths,
// a whole one as it stands, 0 for a side without a group or the text "0".
// The back density is written only when the text has a back.
VEK_EXPORT void ParseDensityPair(QString text, std::int32_t& front, std::int32_t& back);

// Queues one record per item of the statement, and the second bracket text
// ("0" without one) of each item that starts with a bracket. An item whose
// step bracket is empty or does not start with a digit is dropped.
VEK_EXPORT void ParseKnitRow(QString statement, StollRowLists& lists);

}  // namespace compile::stoll
