#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/SintralVariables.h"
#include "platform/support/Export.h"

#include <QString>

// The statements of one word that set a value of the page being built or of
// a variable: the racking ("VL3", "VR2"), the page mark "=^=", "MSEC" and
// "WM" values, and "a=b", "a<n" (a lowered by n) and "a>n" (raised by n).
namespace compile::stoll {

// Applies the first of these statements that `word` is; any other word
// changes nothing. Values kept in 16-bit page words keep their low 16 bits.
VEK_EXPORT void ApplyValueStatement(const QString& word, tagCntDataPage2& page,
                                    SintralVariables& variables);

}  // namespace compile::stoll
