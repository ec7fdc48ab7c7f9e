#pragma once

#include "platform/archive/ValuePairs.h"
#include "platform/support/Export.h"

#include <QByteArray>

namespace platform {

class ArchiveWriter;

// A settings file of pairs (compile options, shadow settings): the word
// 0x0100, the length L of the pair list that follows (u32), then the L bytes
// of the pair list, all little-endian.

// The file of `pairList`, a pair list written up to its end pair.
VEK_EXPORT QByteArray ValuePairFileBytes(const ArchiveWriter& pairList);

enum class PairFileStatus {
    Read,          // the file's pairs are read
    OtherVersion,  // the first word is not 0x0100: nothing is read
    Empty,         // the length is 0: there is nothing to read
    Damaged,       // the length reaches beyond the file or the pair list is broken
};

// Reads the pairs of the file `bytes` into `pairs`, which is left as it was
// unless the whole list could be read.
VEK_EXPORT PairFileStatus ReadValuePairFile(const QByteArray& bytes, ValuePairs& pairs);

}  // namespace platform
