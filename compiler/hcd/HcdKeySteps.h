#pragma once

#include "compiler/compression/WordScramble.h"
#include "compiler/hcd/HcdRecords.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>

// The part key table of an HCD file is never stored as it is: the header
// carries what rebuilds it in two independent ways. The first way runs a
// chain of block ciphers over header areas (steps A to D); the second takes
// the masked copy that step E hides among the random words of area D.
namespace compile {

using HcdKeyBlock = std::array<std::uint8_t, KeyBlockSize>;

// Which way gave a file's key table.
enum class HcdKeyWay { CipherChain, HiddenCopy };

// The first way: steps A to D over the header as it stands. Bytes 0-31 of
// the result are the picked key material, bytes 32-95 the part key table.
VEK_EXPORT HcdKeyBlock DeriveHcdKeyBlock(const tagHcdHeader& header);

// The second way: the part key table read back from area D, unmasked, in
// bytes 32-95 of an otherwise zero key block.
VEK_EXPORT HcdKeyBlock RecoverHcdKeyBlock(const tagHcdHeader& header);

// The writer's steps A to E, run once every other header field and the random
// areas are final: derives the key block and hides the copy of its part key
// table in area D, which no step of the first way reads.
VEK_EXPORT HcdKeyBlock RunHcdKeySteps(tagHcdHeader& header);

// One of the three variant codes, at random.
VEK_EXPORT std::uint32_t HcdRandomVariant();

// Fills key areas A to D and the six trailing words with random words
// 0-65534.
VEK_EXPORT void FillHcdRandomAreas(tagHcdHeader& header);

}  // namespace compile
