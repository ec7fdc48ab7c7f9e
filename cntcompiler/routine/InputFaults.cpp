/*
 * Turns a refused input into a shown message, in most cases with a reason line on the notes
 * stream, and into the value false. ReasonOf maps a fault to the message pair that Refuse resolves
 * to text and passes to its plain-text overload, where the output happens.
 */
#include "cntcompiler/routine/InputFaults.h"

#include "cntcompiler/routine/CompileMessages.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace pellok {

// Both references are kept, so the messages and the stream must outlive this object.
InputFaults::InputFaults(const ProgramMessages& messages, std::ostream& notes)
    : m_messages(messages), m_notes(notes) {}

bool InputFaults::Refuse(const MessagePair& message, const QString& file,
                         const MessagePair& reason) const {
    return Refuse(message, file, m_messages.Text(reason.chinese, reason.english));
}

bool InputFaults::Refuse(const MessagePair& message, const QString& file,
                         const QString& because) const {
    m_messages.Show(message);
    const QString line =
        file.isEmpty() ? because : QDir::toNativeSeparators(file) + u": "_qs + because;
    m_notes << line.toStdString() << '\n' << std::flush;
    return false;
}

// Reads the first two matches unchecked, so call it only when the name has at least two.
bool InputFaults::Clash(const platform::InputName& name) const {
    m_messages.Show(message::NameClash, {QDir::toNativeSeparators(name.wanted),
                                         QFileInfo(name.matches.at(0)).fileName(),
                                         QFileInfo(name.matches.at(1)).fileName()});
    return false;
}

// The last fault leaves the switch for the final return, so every path returns a reference.
// Without a default case, compilers that check switches can point out an enumerator added later.
const MessagePair& ReasonOf(platform::RegularFileFault fault) {
    switch (fault) {
        case platform::RegularFileFault::Missing:
            return message::FileMissing;
        case platform::RegularFileFault::NotRegular:
            return message::NotRegularFile;
        case platform::RegularFileFault::Unreadable:
            return message::FileUnreadable;
        case platform::RegularFileFault::TooLarge:
            break;
    }
    return message::FileTooLarge;
}

// Built like the overload above: RowsOutside takes the final return.
const MessagePair& ReasonOf(PackedBitmap::PixelFault fault) {
    switch (fault) {
        case PackedBitmap::PixelFault::NotEightBit:
            return message::NotEightBitBitmap;
        case PackedBitmap::PixelFault::NoRows:
            return message::NoBitmapRows;
        case PackedBitmap::PixelFault::ColourTable:
            return message::PaletteNot256;
        case PackedBitmap::PixelFault::RowsInHeaders:
            return message::RowsInHeaders;
        case PackedBitmap::PixelFault::RowsOutside:
            break;
    }
    return message::RowsOutsideFile;
}

}  // namespace pellok
