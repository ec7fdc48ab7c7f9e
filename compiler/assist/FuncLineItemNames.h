#pragma once

#include "cntformat/FuncLineItems.h"

namespace compile {

// The function-line items, by the names of the machine's function-line table.
namespace funcline = cntfile::funcline;

}  // namespace compile
