#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "platform/support/InputName.h"
#include "platform/support/RegularFile.h"

#include <QString>

#include <iosfwd>

// The messages of the files that the compile refuses or cannot create.
namespace pellok {

class InputFaults {
public:
    // `notes` takes the reason lines: standard error, whether or not the
    // messages show as boxes.
    InputFaults(const ProgramMessages& messages, std::ostream& notes);

    // Shows `message`, which several faults share, then writes the line
    // "<file>: <reason>" with the file in native separators (the reason alone
    // when no file was named). Always false, for a failing step to return.
    bool Refuse(const MessagePair& message, const QString& file, const MessagePair& reason) const;
    // The same with the system's own words for the reason.
    bool Refuse(const MessagePair& message, const QString& file, const QString& reason) const;

    // Shows that two entries answer `name` (the first two of its matches).
    bool Clash(const platform::InputName& name) const;

private:
    const ProgramMessages& m_messages;
    std::ostream& m_notes;
};

// The reason line for each fault.
const MessagePair& ReasonOf(platform::RegularFileFault fault);
const MessagePair& ReasonOf(PackedBitmap::PixelFault fault);

}  // namespace pellok
