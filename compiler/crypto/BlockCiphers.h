#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <memory>
#include <span>

// The published block ciphers that the HCD key steps run over single blocks of
// header material. Every call works in place on one block; keys and blocks are
// taken in the byte order of each cipher's standard.

namespace compile {

using DesKey = std::span<const std::uint8_t, 8>;
using DoubleKey = std::span<const std::uint8_t, 16>;
using Block8 = std::span<std::uint8_t, 8>;
using Block16 = std::span<std::uint8_t, 16>;

// Single DES; the key's parity bits are ignored.
VEK_EXPORT void DesEncryptBlock(DesKey key, Block8 block);
VEK_EXPORT void DesDecryptBlock(DesKey key, Block8 block);

// Two-key triple DES: K1 is key bytes 0-7, K2 bytes 8-15; encryption is
// E(K1) D(K2) E(K1), decryption its inverse.
VEK_EXPORT void TripleDesEncryptBlock(DoubleKey key, Block8 block);
VEK_EXPORT void TripleDesDecryptBlock(DoubleKey key, Block8 block);

// IDEA; each call expands the key afresh.
VEK_EXPORT void IdeaEncryptBlock(DoubleKey key, Block8 block);
VEK_EXPORT void IdeaDecryptBlock(DoubleKey key, Block8 block);

// An AES encryption key schedule, made by AesSetKey.
class VEK_EXPORT AesKeySchedule {
public:
    AesKeySchedule();
    ~AesKeySchedule();
    AesKeySchedule(AesKeySchedule&&) noexcept;
    AesKeySchedule& operator=(AesKeySchedule&&) noexcept;

    // 10, 12 or 14; 0 while no key is set.
    int rounds() const;
    // Leaves the block as it is while no key is set.
    void encryptBlock(Block16 block) const;

private:
    friend int AesSetKey(const std::uint8_t* key, int bits, AesKeySchedule* schedule);
    struct Cipher;
    std::unique_ptr<Cipher> m_cipher;
};

// Makes the schedule for a key of `bits` bits: 0; -1 when key or schedule is
// missing; -2 for a size other than 128, 192 or 256. On failure the schedule is
// left as it was.
VEK_EXPORT int AesSetKey(const std::uint8_t* key, int bits, AesKeySchedule* schedule);

// AES-128 encryption with a schedule made for this call.
VEK_EXPORT void AesEncryptBlock(DoubleKey key, Block16 block);

}  // namespace compile
