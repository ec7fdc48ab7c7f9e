#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/OptionLookups.h"

#include <optional>

// The checks over the whole pattern before the first row is compiled. Each
// stops at its first fault, shows one message and answers false.
namespace pellok {

class PatternChecks {
public:
    PatternChecks(const OptionLookups& lookups, const ProgramMessages& messages);

    // Whether no row of the knit bitmap holds colours of two cam settings
    // that exclude each other, up to the used width the compile found.
    bool CheckCamConflicts() const;

    // Whether every row's option values lie in their ranges.
    bool CheckOptionColumns() const;

private:
    class RowNumbers;
    // The message of the first option value of the row out of its range.
    std::optional<MessagePair> OptionFault(int row) const;
    int RowCount() const;

    const OptionLookups& m_lookups;
    const ProgramMessages& m_messages;
};

}  // namespace pellok
