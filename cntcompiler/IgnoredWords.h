#pragma once

#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/ProgramMessages.h"

#include <vector>

namespace pellok {

// One line for each ignored word of the command line, naming the word and
// why it sets nothing or not what it seems to ask.
void ShowIgnoredWords(const std::vector<IgnoredWord>& words, const ProgramMessages& messages);

}  // namespace pellok
