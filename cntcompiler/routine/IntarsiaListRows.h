#pragma once

#include "cntcompiler/routine/IntarsiaRowBuilder.h"

// Intarsia rows of kind 182: every carrier of the row knits in one pass
// along a list of carrier positions, which consecutive rows share while
// their page has room for them.
namespace pellok {

class IntarsiaListRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);
};

}  // namespace pellok
