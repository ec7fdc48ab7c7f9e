#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

// The row notation of a jacquard file: a run of digits repeats what follows
// it (a symbol, or a "(...)" group, which without a count stands 0 times),
// groups nest, spaces are ignored and a count before nothing is dropped.
namespace compile::stoll {

// The widest row a jacquard file may hold: the machine reads needle 8000
// as beyond the right end of the bed.
inline constexpr int MaxJacquardWidth = 7999;

// Appends the symbols of `text` to `out` and answers how many; -1 on an
// unmatched "(" or an expansion past `limit` symbols, `out` then keeping
// what came before that group or count.
VEK_EXPORT int ExpandJacquardPattern(QStringView text, QString& out, int limit = MaxJacquardWidth);

// The number of symbols of the expansion, or -1 as ExpandJacquardPattern.
VEK_EXPORT int MeasureJacquardPattern(QStringView text, int limit = MaxJacquardWidth);

}  // namespace compile::stoll
