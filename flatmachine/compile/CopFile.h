#pragma once

#include "platform/archive/ValuePairs.h"

#include <QByteArray>

namespace platform {
class ArchiveWriter;
}

namespace velmar {

// A compile options file (.COP): the word 0x0100, the length L of the pair
// list that follows (u32), then the L bytes of the pair list, all
// little-endian.

// The file of `pairList`, a pair list written up to its end pair.
QByteArray CopFileBytes(const platform::ArchiveWriter& pairList);

enum class CopReadStatus {
    Read,          // the file's pairs are read
    OtherVersion,  // the first word is not 0x0100: nothing is read
    Empty,         // the length is 0: there is nothing to read
    Damaged,       // the length reaches beyond the file or the pair list is broken
};

// Reads the pairs of the file `bytes` into `pairs`, which is left as it was
// unless the whole list could be read.
CopReadStatus ReadCopFile(const QByteArray& bytes, platform::ValuePairs& pairs);

}  // namespace velmar
