#pragma once

#include "compiler/crypto/BlockCiphers.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The compiler's own keyed cipher: the IDEA round structure with a whitening
// table, a linear feedback step on the whole block in each round, and subkeys
// drawn from the key by the same feedback. Key and block are read as big-endian
// 16-bit words. Encryption only; every call starts from nothing but its
// arguments, so calls never depend on each other.

namespace compile {

using WhiteningTable = std::span<const std::uint8_t, 32>;

class VEK_EXPORT KeyedCipher {
public:
    static constexpr std::size_t kSubkeyCount = 56;
    using Subkeys = std::array<std::uint16_t, kSubkeyCount>;

    explicit KeyedCipher(std::uint64_t feedback) : m_feedback(feedback) {}

    // Seven groups of eight: each group is the working key as words, after
    // which each 8-byte half of the working key takes 29 feedback shifts.
    Subkeys subkeys(DoubleKey key) const;
    void encryptBlock(DoubleKey key, WhiteningTable table, Block8 block) const;

private:
    // S: one bit right; a 1 shifted out feeds the constant back in.
    std::uint64_t feedRight(std::uint64_t x) const;
    // T: a set top bit feeds the constant in, then one bit left with the top
    // bit moved to the bottom.
    std::uint64_t feedLeft(std::uint64_t x) const;

    std::uint64_t m_feedback;
};

// Encrypts the block with the configured feedback constant.
VEK_EXPORT void KeyedEncryptBlock(DoubleKey key, WhiteningTable table, Block8 block);

}  // namespace compile
