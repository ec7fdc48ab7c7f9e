/*
 * Compares the code page conversions with known GBK bytes and checks how each direction treats
 * what it cannot convert: encoding fails as a whole, decoding puts in U+FFFD and goes on.
 */
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

using platform::decodeAnsi;
using platform::encodeAnsi;

TEST(CodePage, ChineseAndAsciiTextRoundTripsThroughGbk) {
    const QString text = u"花型 Pattern 01：中文"_qs;
    const auto bytes = encodeAnsi(text);
    ASSERT_TRUE(bytes.has_value());
    // Fixed bytes are needed beside the round trip, which would also succeed with another code
    // page that has these characters.
    EXPECT_EQ(encodeAnsi(u"中文"_qs), QByteArray::fromHex("D6D0CEC4"));
    EXPECT_EQ(encodeAnsi(u"€"_qs), QByteArray::fromHex("80"));  // Windows' own addition to GBK
    EXPECT_EQ(decodeAnsi(*bytes), text);
}

TEST(CodePage, AsciiPassesThroughUnchanged) {
    const QByteArray ascii = "Knit 1, tuck 2 ~ [x]";
    EXPECT_EQ(encodeAnsi(QString::fromLatin1(ascii)), ascii);
    EXPECT_EQ(decodeAnsi(ascii), QString::fromLatin1(ascii));
}

TEST(CodePage, CharacterWithoutGbkFormFailsTheEncoding) {
    // One character without a form is enough to refuse the whole text, although "ok " could be
    // encoded.
    EXPECT_FALSE(encodeAnsi(u"ok \U0001F600"_qs).has_value());
    EXPECT_FALSE(encodeAnsi(u"\u0E01"_qs).has_value());  // Thai
}

// A bad pair costs only its lead byte: in 41 81 20 42 the 81 becomes U+FFFD, while 20 is read
// again as a space and 42 as B. The last case shows that pairs are still matched correctly
// afterwards, as D6D0 gives its character.
TEST(CodePage, UndecodableBytesBecomeReplacementCharacters) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"trailing lead byte", QByteArray::fromHex("41D6"), u"A\uFFFD"_qs},
        {"lead byte alone", QByteArray::fromHex("D6"), u"\uFFFD"_qs},
        {"lead byte with a trail byte out of range", QByteArray::fromHex("41812042"),
         u"A\uFFFD B"_qs},
        {"lead byte with a control byte", QByteArray::fromHex("817F41"), u"\uFFFD\u007FA"_qs},
        {"text after a bad pair", QByteArray::fromHex("8120D6D0"), u"\uFFFD 中"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAnsi(c.bytes), c.text);
    }
}
