/*
 * Checks the keyed cipher from its known answers down to its subkeys, then the parsing and storage
 * of its feedback constant. The known-answer tests go through KeyedEncryptBlock and so depend on
 * the configured constant, while the subkey tests pass the constant to KeyedCipher directly. The
 * last tests run on the StartedStore fixture, where a written setting must affect the next
 * encryption.
 */
#include "compiler/crypto/KeyedCipher.h"

#include "compiler/crypto/KeyedCipherSettings.h"
#include "compiler/tests/CipherTestBytes.h"
#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

using compile::KeyedCipher;
using Table = std::array<std::uint8_t, 32>;

// Must equal the default text in the settings source; written out here so that a changed default
// makes tests fail.
constexpr std::uint64_t kShippedFeedback = 0x3096304793069047;

struct KnownAnswer {
    std::string_view key;
    std::string_view table;
    std::string_view plain;
    std::string_view cipher;
};

// Worked out apart from this code, from the cipher's description, with the
// shipped feedback constant.
constexpr KnownAnswer kKnownAnswers[] = {
    {"00000000000000000000000000000000", "", "0000000000000000", "98f8a582e51adf44"},
    {"0102030405060708090a0b0c0d0e0f10",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "0123456789abcdef",
     "06bdeb48e2e33aa6"},
    {"00000000200000008000000000000001",
     "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff", "fedcba9876543210",
     "8e15962805794106"},
};

// Takes no constant: the setting in force at the call decides the result.
Bytes8 encrypted(const KnownAnswer& answer) {
    Bytes8 block = hexBytes<8>(answer.plain);
    compile::KeyedEncryptBlock(hexBytes<16>(answer.key), hexBytes<32>(answer.table), block);
    return block;
}

TEST(KeyedCipherTest, ReproducesKnownAnswersOnEveryCall) {
    // The second pass would catch state carried over from one call to the next.
    for (int pass = 0; pass < 2; ++pass) {
        for (const KnownAnswer& answer : kKnownAnswers) {
            SCOPED_TRACE(answer.key.data());
            EXPECT_EQ(encrypted(answer), hexBytes<8>(answer.cipher));
        }
    }
}

TEST(KeyedCipherTest, ZeroKeyGivesZeroSubkeys) {
    const KeyedCipher::Subkeys subkeys = KeyedCipher(kShippedFeedback).subkeys(Bytes16{});
    // Shifting 0 never drops a 1, so the feedback stays out and this holds for any constant.
    for (const std::uint16_t subkey : subkeys) {
        EXPECT_EQ(subkey, 0);
    }
}

// Half 0 is 2^29, which 29 plain shifts bring down to 1 and one more feeds the
// constant in; half 1 feeds it in at once.
TEST(KeyedCipherTest, SubkeyGroupsFollowTheKeyHalvesShifts) {
    const Bytes16 key = hexBytes<16>("00000000200000008000000000000001");
    const KeyedCipher::Subkeys subkeys = KeyedCipher(kShippedFeedback).subkeys(key);
    // Two whole groups and the first half of the third. Half 1 is the constant ^ 2^62 after its
    // first shift, and half 0 is the plain constant after its thirtieth; 28 more shifts leave them
    // differing in 2^62 >> 28 = 2^34, seen as 0xc09c against 0xc098.
    constexpr std::uint16_t kFirstGroups[] = {
        0x0000, 0x0000, 0x2000, 0x0000, 0x8000, 0x0000, 0x0000, 0x0001,  // the key itself
        0x0000, 0x0000, 0x0000, 0x0001, 0x30cf, 0xc09c, 0x46ca, 0xcc56,  //
        0x30cf, 0xc098, 0x46ca, 0xcc56};
    for (std::size_t i = 0; i < std::size(kFirstGroups); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subkeys[i], kFirstGroups[i]);
    }
}

TEST(FeedbackConstantTest, ParsesSixteenHexDigitsOnly) {
    struct Case {
        QStringView text;
        std::optional<std::uint64_t> value;
    };
    // The refused texts with a prefix, a space or a G are 16 characters long, so the digit check
    // has to catch them, not the length check.
    const Case cases[] = {
        {u"3096304793069047", kShippedFeedback},   {u"a5b4c3d2e1f00918", 0xa5b4c3d2e1f00918},
        {u"A5B4C3D2E1F00918", 0xa5b4c3d2e1f00918}, {u"FFFFFFFFFFFFFFFF", 0xffffffffffffffff},
        {u"309630479306904", std::nullopt},        {u"30963047930690470", std::nullopt},
        {u"0x96304793069047", std::nullopt},       {u" 096304793069047", std::nullopt},
        {u"309630479306904G", std::nullopt},       {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toString().toStdString());
        EXPECT_EQ(compile::parseFeedbackConstant(c.text), c.value);
    }
}

class FeedbackSettingTest : public StartedStore {};

TEST_F(FeedbackSettingTest, DefaultsToTheShippedConstant) {
    EXPECT_EQ(prefsmith::keyName(compile::keyedCipherGroup, 0), u"Feedback"_qs);
    EXPECT_EQ(compile::feedbackConstant(), kShippedFeedback);
    // Reading the default must not create the group in the store.
    EXPECT_FALSE(registry().keyExists(groupKey(u"KeyedCipher"_qs)));
}

TEST_F(FeedbackSettingTest, ConfiguredConstantDrivesTheCipherInEitherCase) {
    const KnownAnswer& answer = kKnownAnswers[1];
    prefsmith::writeString(compile::keyedCipherGroup, 0, u"a5b4c3d2e1f00918"_qs);
    const Bytes8 lower = encrypted(answer);
    prefsmith::writeString(compile::keyedCipherGroup, 0, u"A5B4C3D2E1F00918"_qs);
    EXPECT_EQ(encrypted(answer), lower);
    EXPECT_EQ(lower, hexBytes<8>("63ad6b52a25e27ef"));
    // The store keeps the text as written; only parsing ignores case.
    EXPECT_EQ(registry().readString(groupKey(u"KeyedCipher"_qs), u"Feedback"_qs).value,
              u"A5B4C3D2E1F00918"_qs);
}

TEST_F(FeedbackSettingTest, DamagedSettingFallsBackToTheShippedConstant) {
    // This has 14 characters, so the length check refuses it.
    prefsmith::writeString(compile::keyedCipherGroup, 0, u"not a constant"_qs);
    EXPECT_EQ(compile::feedbackConstant(), kShippedFeedback);
    EXPECT_EQ(encrypted(kKnownAnswers[1]), hexBytes<8>(kKnownAnswers[1].cipher));
}

}  // namespace
