/*
 * Checks the conversions against one text spelled out in UTF-16, GBK and UTF-8, then their edges:
 * broken input, characters GBK lacks, and the terminator of the wide copy.
 */
#include "utility/text/TextConvert.h"

#include <gtest/gtest.h>

namespace {

const QString Chinese = u"中文 abc"_qs;
// The space also ends the last escape: an "a" right behind it would be read as another hex digit.
const QByteArray ChineseGbk("\xD6\xD0\xCE\xC4 abc");
const QByteArray ChineseUtf8("\xE4\xB8\xAD\xE6\x96\x87 abc");
const QString NotInGbk = u"한글"_qs;

}  // namespace

TEST(TextConvert, MultiByteTextBothWays) {
    EXPECT_EQ(handykit::ConvertToUnicode(ChineseGbk, true), Chinese);
    EXPECT_EQ(handykit::ConvertToUnicode(ChineseUtf8, false), Chinese);
    EXPECT_EQ(handykit::CharToCString(ChineseGbk), Chinese);
    EXPECT_EQ(handykit::ConvertToGBK(Chinese, true), ChineseGbk);
    EXPECT_EQ(handykit::ConvertToGBK(Chinese, false), ChineseUtf8);
    EXPECT_EQ(handykit::CString2char(Chinese), ChineseGbk);
    // These two give UTF-8, not GBK, because they use Qt's local encoding.
    EXPECT_EQ(handykit::THCAR2char(Chinese), ChineseUtf8);
    EXPECT_EQ(handykit::GetAnsiString(Chinese), ChineseUtf8);
    EXPECT_EQ(handykit::ConvertToUnicode("\xD6", true), u"\uFFFD"_qs)
        << "a lead byte without its trail";
    EXPECT_EQ(handykit::GetAnsiString(QString(QChar(0xD800)) + u'x'), QByteArray("\xEF\xBF\xBDx"))
        << "a lone surrogate";
}

TEST(TextConvert, TextWithoutAGbkFormGivesNoBytes) {
    EXPECT_EQ(handykit::ConvertToGBK(NotInGbk, true), std::nullopt);
    // One character without a GBK form voids the whole result, although the text before it could
    // be converted.
    EXPECT_EQ(handykit::CString2char(Chinese + NotInGbk), std::nullopt);
    EXPECT_EQ(handykit::ConvertToGBK(NotInGbk, false), NotInGbk.toUtf8());
}

TEST(TextConvert, WideCopiesEndWithATerminator) {
    // The middle character takes a surrogate pair, so the text has 1 + 2 + 1 = 4 units and the
    // terminator stands at index 4.
    const QString text = u"中\U0001F600x"_qs;
    const std::unique_ptr<char16_t[]> copy = handykit::CString2TCHAR(text);
    ASSERT_EQ(text.size(), 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        EXPECT_EQ(copy[static_cast<std::size_t>(i)], text[i].unicode());
    }
    EXPECT_EQ(copy[4], u'\0');
    EXPECT_EQ(handykit::CString2TCHAR(u"")[0], u'\0');
}
