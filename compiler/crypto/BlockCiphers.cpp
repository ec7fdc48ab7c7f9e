/*
 * Wraps Crypto++'s DES, two-key triple DES, IDEA and AES for single blocks, with no chaining mode
 * or padding. The DES, triple DES and IDEA calls key a new cipher object each time through one
 * template, so they share no state. AES keeps its expanded key in an AesKeySchedule, which
 * AesSetKey fills and encryptBlock then uses for as many blocks as needed.
 */
#include "compiler/crypto/BlockCiphers.h"

#include <cryptopp/aes.h>
#include <cryptopp/des.h>
#include <cryptopp/idea.h>

#include <cstddef>

namespace compile {
namespace {

// Runs one block through a freshly keyed Crypto++ cipher, in place.
template <typename Cipher, std::size_t KeySize, std::size_t BlockSize>
void processBlock(std::span<const std::uint8_t, KeySize> key,
                  std::span<std::uint8_t, BlockSize> block) {
    // Crypto++ reads and writes BLOCKSIZE bytes through a bare pointer, so a span of another size
    // must fail to compile.
    static_assert(Cipher::BLOCKSIZE == BlockSize);
    const Cipher cipher(key.data(), key.size());
    cipher.ProcessBlock(block.data());
}

}  // namespace

void DesEncryptBlock(DesKey key, Block8 block) {
    processBlock<CryptoPP::DES::Encryption>(key, block);
}
void DesDecryptBlock(DesKey key, Block8 block) {
    processBlock<CryptoPP::DES::Decryption>(key, block);
}

void TripleDesEncryptBlock(DoubleKey key, Block8 block) {
    processBlock<CryptoPP::DES_EDE2::Encryption>(key, block);
}
void TripleDesDecryptBlock(DoubleKey key, Block8 block) {
    processBlock<CryptoPP::DES_EDE2::Decryption>(key, block);
}

void IdeaEncryptBlock(DoubleKey key, Block8 block) {
    processBlock<CryptoPP::IDEA::Encryption>(key, block);
}
void IdeaDecryptBlock(DoubleKey key, Block8 block) {
    processBlock<CryptoPP::IDEA::Decryption>(key, block);
}

struct AesKeySchedule::Cipher {
    Cipher(const std::uint8_t* key, std::size_t keySize, int roundCount)
        : encryption(key, keySize), rounds(roundCount) {}

    CryptoPP::AES::Encryption encryption;
    int rounds;
};

// Defaulted here because unique_ptr can destroy a Cipher only where its type is complete. A
// moved-from schedule holds none and counts as unset.
AesKeySchedule::AesKeySchedule() = default;
AesKeySchedule::~AesKeySchedule() = default;
AesKeySchedule::AesKeySchedule(AesKeySchedule&&) noexcept = default;
AesKeySchedule& AesKeySchedule::operator=(AesKeySchedule&&) noexcept = default;

int AesKeySchedule::rounds() const {
    return m_cipher ? m_cipher->rounds : 0;
}

void AesKeySchedule::encryptBlock(Block16 block) const {
    if (m_cipher) {
        m_cipher->encryption.ProcessBlock(block.data());
    }
}

int AesSetKey(const std::uint8_t* key, int bits, AesKeySchedule* schedule) {
    if (key == nullptr || schedule == nullptr) {
        return -1;
    }
    int rounds = 0;
    switch (bits) {
        case 128:
            rounds = 10;
            break;
        case 192:
            rounds = 12;
            break;
        case 256:
            rounds = 14;
            break;
        default:
            return -2;
    }
    // Assigned only after the new cipher is built, so a refused size leaves an earlier key in
    // force. The caller's buffer must hold bits / 8 bytes, such as 24 for 192.
    schedule->m_cipher =
        std::make_unique<AesKeySchedule::Cipher>(key, static_cast<std::size_t>(bits / 8), rounds);
    return 0;
}

void AesEncryptBlock(DoubleKey key, Block16 block) {
    AesKeySchedule schedule;
    AesSetKey(key.data(), 128, &schedule);
    schedule.encryptBlock(block);
}

}  // namespace compile
