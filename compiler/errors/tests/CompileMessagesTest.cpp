/*
 * Tests the compile and converter messages from the text lookup to the box that is shown. The
 * first tests check the formatter and the exception alone; later ones raise or show messages and
 * read the boxes back from the test presenter. Without a Dictionary object the texts come out as
 * their English base texts; with one, its language holds for its scope. The last test compares the
 * placeholders of the English and Chinese texts code by code.
 */
#include "compiler/errors/CompileException.h"
#include "compiler/errors/CompileMessages.h"
#include "compiler/errors/MessageFormat.h"
#include "compiler/exports/CompileImpl.h"

#include "language/LanguageHelper.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using compile::CCompileException;
using compile::FormatCompileMessage;
using compile::FormatMessage;
using compile::MessageArgument;
using platform::BoxButtons;
using platform::BoxIcon;

// The shipped dictionary in `language` for the life of the object.
class Dictionary {
public:
    // The language is chosen on the running manager, so the start comes first.
    explicit Dictionary(const QString& language) {
        CLanguageHelper::StartLanguageManager(1);
        EXPECT_TRUE(CLanguageHelper::SetCurLanguage(language));
    }
    ~Dictionary() { CLanguageHelper::StopLanguageManager(); }
    // A copy would stop the manager a second time when it is destroyed.
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
};

// Expects a single box since the presenter was last cleared, so a test that shows several must
// clear it between them.
const platform::MessageBox& onlyBox() {
    const auto& boxes = vektest::presenter().boxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.back();
}

// The placeholders of a text in order, "%d %02d %%".
QStringList placeholders(const QString& text) {
    // For "Knit efficiency:%d%%" this finds "%d" and "%%". The percent sign counts too, so a
    // translation that loses it is noticed.
    static const QRegularExpression placeholder(uR"(%0?[0-9]*[ds%])"_qs);
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.append(match.captured());
    }
    return found;
}

TEST(CompileMessages, FormatTheirValuesInOrder) {
    struct Case {
        std::uint32_t code;
        std::initializer_list<MessageArgument> values;
        QString text;
    };
    // The zero flag and width in the time texts turn 1 into 01. Codes 0 and 86 end at the table's
    // terminator and give an empty text whatever values come with them.
    const Case cases[] = {
        {37, {12, 3}, u"12 row yarn conflict:3"_qs},
        {6, {4, 17}, u"4 row 17 col rocking err."_qs},
        {51, {5, 6, 7, 8}, u"5 row (6, 7) n colors err. yarn: 8."_qs},
        {72, {85}, u"Knit efficiency:85%"_qs},
        {79, {1, 2, 3}, u"Knit time(high):  01:02:03"_qs},
        {81, {10, 0, 59}, u"Knit time(low):   10:00:59"_qs},
        {69, {u"3, 5"_qs}, u"Warning! yarn out error:3, 5"_qs},
        {78, {9}, u"Expanding...9"_qs},
        {2, {}, u"Don't support the system"_qs},
        {0, {}, QString()},
        {86, {1}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FormatCompileMessage(c.code, c.values), c.text);
    }
}

TEST(MessageFormat, NeverReadsMoreThanItIsGiven) {
    struct Case {
        QString format;
        std::initializer_list<MessageArgument> values;
        QString text;
    };
    // In "%05d" the sign of -42 takes one of the five places and zeros fill the rest. "%-d" is no
    // placeholder to the formatter, so it stays as written and the 1 goes unused. In the last case
    // the width is capped at 64 after each digit (9, 64, 64 and so on), which keeps it from
    // overflowing and gives 63 blanks before the 1.
    const Case cases[] = {
        {u"%05d|%3d|%-d"_qs, {-42, 7, 1}, u"-0042|  7|%-d"_qs},
        {u"%d row %d col"_qs, {7}, u"7 row %d col"_qs},
        {u"%s[%d]"_qs, {u"50%d %s"_qs, -5}, u"50%d %s[-5]"_qs},
        {u"%d: %s"_qs, {u"x"_qs, 8}, u"x: 8"_qs},
        {u"%x %n 100%"_qs, {1}, u"%x %n 100%"_qs},
        {u"%99999999999d"_qs, {1}, QString(63, u' ') + u'1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(FormatMessage(c.format, c.values), c.text);
    }
}

TEST(CompileException, CarriesItsCodeValuesAndFormattedMessage) {
    const CCompileException failure(20, {3, 104});
    EXPECT_EQ(failure.code(), 20u);
    EXPECT_EQ(failure.values(), (std::vector<MessageArgument>{3, 104}));
    EXPECT_EQ(failure.message(), u"3 row 104 col triangle err."_qs);
    EXPECT_EQ(std::string(failure.what()), "3 row 104 col triangle err.");

    // what() is called through the base class, as a handler that catches std::exception would do.
    const std::exception& general = failure;
    EXPECT_EQ(std::string(general.what()), "3 row 104 col triangle err.");
}

TEST(CompileException, IsTranslatedWhenRaised) {
    const Dictionary chinese(u"Chinese"_qs);
    // The text is fixed here, while Chinese is set; the exception stores it and does not translate
    // again.
    const CCompileException failure(6, {4, 17});
    EXPECT_EQ(failure.message(), u"第4行第17列摇床错误。"_qs);
    EXPECT_EQ(std::string(failure.what()), u"第4行第17列摇床错误。"_qs.toStdString());
}

TEST(CompileMessages, AreShownUnderHintWithTheInformationIcon) {
    compile::ShowCompileMessage(69, {u"2"_qs});
    EXPECT_EQ(onlyBox().text, u"Warning! yarn out error:2"_qs);
    EXPECT_EQ(onlyBox().caption, u"hint"_qs);
    EXPECT_EQ(onlyBox().buttons, BoxButtons::Ok);
    EXPECT_EQ(onlyBox().icon, BoxIcon::Information);

    const Dictionary chinese(u"Chinese"_qs);
    vektest::presenter().clear();
    compile::ShowCompileException(CCompileException(37, {12, 3}));
    EXPECT_EQ(onlyBox().text, u"第12行纱嘴冲突:3"_qs);
    EXPECT_EQ(onlyBox().caption, u"提示"_qs);
    EXPECT_EQ(onlyBox().icon, BoxIcon::Information);
}

TEST(CompileMessages, AnUnreadablePatternIsNamedUnderHint) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"DAMAGED.VEK"_qs);
    vektest::writeFile(path, "not a compound file");
    compile::tagHcdBufferInfo output;
    EXPECT_EQ(compile::CCompileImpl::CF_9(path, output, {}), 0);
    // Only the start is compared; what follows the line break is left open.
    EXPECT_TRUE(onlyBox().text.startsWith(u"The pattern %1 cannot be opened:\n"_qs.arg(path)));
    EXPECT_EQ(onlyBox().caption, u"hint"_qs);
}

TEST(CompileMessages, GuardShowsCompileFailuresAndSwallowsTheRest) {
    EXPECT_TRUE(compile::GuardCompile([] { return true; }));
    EXPECT_FALSE(compile::GuardCompile([] { return false; }));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // The return type is written out because a lambda that only throws would be deduced as void
    // and not fit std::function<bool()>.
    EXPECT_FALSE(compile::GuardCompile([]() -> bool { throw std::runtime_error("lost"); }));
    EXPECT_FALSE(compile::GuardCompile([]() -> bool { throw 5; }));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // Code 19 has no advice line, so the box holds the message alone.
    EXPECT_FALSE(compile::GuardCompile([]() -> bool { throw CCompileException(19); }));
    EXPECT_EQ(onlyBox().text, u"bmp height is not odd"_qs);
    EXPECT_EQ(onlyBox().caption, u"hint"_qs);
}

TEST(ConverterMessages, ShowTheTextWithTheCodeUnderTheDefaultCaption) {
    struct Case {
        int code;
        QString text;
    };
    const Case cases[] = {
        {-1, u"open file err.[-1]"_qs},   {-15, u"load data err.[-15]"_qs},
        {-21, u"file type err.[-21]"_qs}, {-100, u"other err.[-100]"_qs},
        {-50, u"other err.[-50]"_qs},     {0, u"other err.[0]"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vektest::presenter().clear();
        compile::ShowConverterMessage(c.code);
        EXPECT_EQ(onlyBox().text, c.text);
        // The default caption has a capital, unlike compile message 64, so this also shows that
        // the converter box does not take its caption from there.
        EXPECT_EQ(onlyBox().caption, u"Hint"_qs);
        EXPECT_EQ(onlyBox().icon, BoxIcon::Information);
    }

    const Dictionary chinese(u"Chinese"_qs);
    vektest::presenter().clear();
    compile::ShowConverterMessage(-15);
    EXPECT_EQ(onlyBox().text, u"加载数据错误。[-15]"_qs);
    EXPECT_EQ(onlyBox().caption, u"提示"_qs);
}

// Every text has its Chinese row, with the same placeholders in the same
// order, or the Chinese message would be formatted with the wrong values.
TEST(CompileMessages, EveryTextHasAChineseTextWithTheSamePlaceholders) {
    // English comes first because the texts collected now are the keys for the Chinese lookup
    // below.
    const Dictionary dictionary(u"English"_qs);
    struct Text {
        QString base;
        QString chinese;
    };
    std::vector<Text> texts;
    const auto collect = [&texts](const auto& lookUp) {
        Text text;
        EXPECT_TRUE(lookUp(text.base));
        texts.push_back(text);
    };
    for (std::uint32_t code = 1; code <= 85; ++code) {
        collect([code](QString& text) { return compile::GetCompileMessage(code, text); });
    }
    // Code 0 is left out, as its text is the same as that of -100.
    std::vector<int> converterCodes{-100};
    for (int code = -1; code >= -21; --code) {
        converterCodes.push_back(code);
    }
    for (const int code : converterCodes) {
        collect([code](QString& text) { return compile::GetConverterMessage(code, text); });
    }

    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"Chinese"_qs));
    for (Text& text : texts) {
        // The result need not be checked: a text without a Chinese row comes back as its base text
        // and fails the EXPECT_NE below.
        CLanguageHelper::GetLangString(text.base, text.chinese);
    }
    for (const Text& text : texts) {
        SCOPED_TRACE(text.base.toStdString());
        EXPECT_FALSE(text.base.isEmpty());
        EXPECT_NE(text.chinese, text.base);
        EXPECT_EQ(placeholders(text.chinese), placeholders(text.base));
    }
}

}  // namespace
