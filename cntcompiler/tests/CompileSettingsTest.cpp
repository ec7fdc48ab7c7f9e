/*
 * Checks how command line words of the form `KEY=value` become compile settings.
 * `ParseCommandLine` starts from the defaults and applies the words in order; `ReadCommandLine`
 * gives the settings together with a list of the words it did not take as written. The larger
 * tests compare a whole settings value with one built by hand, so a field changed by mistake shows
 * as well. The last test checks how the environment picks the language when no word does.
 */
#include "cntcompiler/CompileSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

using pellok::CompileSettings;
using pellok::IgnoredWord;
using pellok::ParseCommandLine;
using pellok::ReadCommandLine;

namespace {

TEST(CompileSettings, DefaultsWithoutWords) {
    const CompileSettings settings = ParseCommandLine({});
    EXPECT_FALSE(settings.exp);
    EXPECT_TRUE(settings.file.isEmpty());
    EXPECT_TRUE(settings.chinese);
    EXPECT_EQ(settings.system, 3);
    EXPECT_EQ(settings.tuckNumber, 1);
    EXPECT_TRUE(settings.knitTransfer);
    EXPECT_EQ(settings.needles, 7);
    EXPECT_FALSE(settings.brevane);
    EXPECT_FALSE(settings.quiet);
}

TEST(CompileSettings, EveryKeyOfTheTable) {
    // `SYSTEM`, `TUCKNUMBER`, `NEEDLES` and `KNITTRANSFER` get values other than their defaults of
    // 3, 1, 7 and on, so a key that is not read leaves its field behind and fails the comparison.
    const CompileSettings settings = ParseCommandLine({
        "EXP=1",
        "FILE=/tmp/p.BMP",
        "LANGUAGE=ENGLISH",
        "1X1CONVERSION=1",
        "1X1NEWCONVERSION=1",
        "FBTRANSFER=1",
        "SYSTEM=4",
        "TUCKMODE=2",
        "TUCKDISTANCE=3",
        "TUCKINTERVAL=5",
        "TUCKNUMBER=6",
        "TUCKPOSITION=1",
        "BACKMODE=2",
        "SPEEDOPTIMIZATION=1",
        "NEWBACKGROUND=1",
        "JACQUARDCONNECT=1",
        "JACQUARDLYCAR=1",
        "INTARSIASAFE=8",
        "VNECKSAFE=9",
        "KNITTRANSFER=0",
        "TUCKCONNECTION=1",
        "SINKENABLED=1",
        "NEEDLES=12",
        "BREVANE=1",
        "QUIET=1",
    });
    CompileSettings expected;
    expected.exp = true;
    expected.file = "/tmp/p.BMP";
    expected.chinese = false;
    expected.oneByOneConversion = true;
    expected.oneByOneNewConversion = true;
    expected.fbTransfer = true;
    expected.system = 4;
    expected.tuckMode = 2;
    expected.tuckDistance = 3;
    expected.tuckInterval = 5;
    expected.tuckNumber = 6;
    expected.tuckPosition = true;
    expected.backMode = 2;
    expected.speedOptimization = true;
    expected.newBackground = true;
    expected.jacquardConnect = true;
    expected.jacquardLycar = true;
    expected.intarsiaSafe = 8;
    expected.vneckSafe = 9;
    expected.knitTransfer = false;
    expected.tuckConnection = true;
    expected.sinkEnabled = true;
    expected.needles = 12;
    expected.brevane = true;
    expected.quiet = true;
    EXPECT_EQ(settings, expected);
}

struct WordsCase {
    const char* what;
    QStringList words;
    std::function<void(CompileSettings&)> change;  // applied to the defaults
};

TEST(CompileSettings, WordRules) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Flags move one way only: a word can take one away from its default, but no later word brings
    // it back, as with `EXP=1` then `EXP=0`; the language behaves the same. Numbers and the path
    // take the last word instead. The case of a key does not matter, but a blank before it makes
    // it unknown.
    const WordsCase cases[] = {
        {"language other than Chinese", {"language=english"}, [](auto& s) { s.chinese = false; }},
        {"Chinese in any case", {"LANGUAGE=Chinese", "Language=chinese"}, [](auto&) {}},
        {"empty language", {"LANGUAGE="}, [](auto& s) { s.chinese = false; }},
        {"language stays changed",
         {"LANGUAGE=english", "LANGUAGE=CHINESE"},
         [](auto& s) { s.chinese = false; }},
        {"flag needs exactly 1", {"EXP=01", "EXP=true", "EXP= 1", "EXP=1 "}, [](auto&) {}},
        {"flag key in any case", {"exp=1"}, [](auto& s) { s.exp = true; }},
        {"QUIET by yes", {"QUIET=Yes"}, [](auto& s) { s.quiet = true; }},
        {"QUIET by true", {"quiet=tRUE"}, [](auto& s) { s.quiet = true; }},
        {"QUIET takes no other word",
         {"QUIET=on", "QUIET=y", "QUIET= yes", "QUIET=true ", "QUIET=0", "QUIET=no"},
         [](auto&) {}},
        {"other flags take no word", {"BREVANE=yes", "SINKENABLED=TRUE"}, [](auto&) {}},
        {"flag stays set", {"EXP=1", "EXP=0"}, [](auto& s) { s.exp = true; }},
        {"KNITTRANSFER=1 keeps it on", {"KNITTRANSFER=1", "KNITTRANSFER=00"}, [](auto&) {}},
        {"KNITTRANSFER stays off",
         {"KNITTRANSFER=0", "KNITTRANSFER=1"},
         [](auto& s) { s.knitTransfer = false; }},
        {"number stops at a non-digit", {"NEEDLES=12xy"}, [](auto& s) { s.needles = 12; }},
        {"empty number", {"TUCKNUMBER="}, [](auto& s) { s.tuckNumber = 0; }},
        {"blanks and sign",
         {"SYSTEM= \t-5", "TUCKMODE=+8"},
         [](auto& s) {
             // Leading blanks and tabs are skipped, and either sign is read.
             s.system = -5;
             s.tuckMode = 8;
         }},
        {"sign without digits",
         {"NEEDLES=-", "SYSTEM=x1"},
         [](auto& s) {
             // A number word without digits still sets its field, to 0: needles drops from 7 and
             // system from 3 instead of keeping the default.
             s.needles = 0;
             s.system = 0;
         }},
        {"only ASCII digits", {"NEEDLES=１２"}, [](auto& s) { s.needles = 0; }},
        {"int limits",
         {"NEEDLES=2147483647", "SYSTEM=-2147483648"},
         [](auto& s) {
             s.needles = kMax;
             s.system = kMin;
         }},
        {"beyond int saturates",
         {"NEEDLES=99999999999999999999", "SYSTEM=-2147483649"},
         [=](auto& s) {
             // Digits past the range of `int` stop at its limit instead of wrapping; -2147483649
             // is one below the least value and gives -2147483648.
             s.needles = kMax;
             s.system = kMin;
         }},
        {"later number replaces", {"Needles=5", "NEEDLES=9"}, [](auto& s) { s.needles = 9; }},
        {"only the first = splits", {"FILE=C:\\a=b.BMP"}, [](auto& s) { s.file = "C:\\a=b.BMP"; }},
        {"path kept as given",
         {"file=/home/u/花样 1.bmp"},
         [](auto& s) { s.file = "/home/u/花样 1.bmp"; }},
        {"later path replaces", {"FILE=a.BMP", "FILE="}, [](auto& s) { s.file.clear(); }},
        {"words without a key", {"=5", "=", "EXP", "", "NEEDLES"}, [](auto&) {}},
        {"unknown keys", {"COLOR=1", "EXPX=1", "EX=1", " EXP=1", "NEEDLE=3"}, [](auto&) {}},
        // U+017F folds to "s" under full Unicode case folding.
        {"no Unicode folding of keys",
         {"\u017FYSTEM=5", "LANGUAGE=CHINE\u017FE"},
         [](auto& s) { s.chinese = false; }},
    };
    for (const WordsCase& c : cases) {
        // Each case starts from the defaults again, so a case states only what its words change.
        CompileSettings expected;
        c.change(expected);
        EXPECT_EQ(ParseCommandLine(c.words), expected) << c.what;
    }
}

// Each word that sets nothing, or not what it says, comes back in its order;
// the words that set what they say, and flags given their other value, do not.
TEST(CompileSettings, IgnoredWordsAreListedWithTheirReason) {
    using Reason = IgnoredWord::Reason;
    // `EXP=0` and `KNITTRANSFER=1` change nothing yet are not listed, being the other value of
    // their flags, while `QUIET=no` is listed although `QUIET=yes` is understood.
    // `LANGUAGE=klingon` is not listed either: a language other than Chinese is a valid choice and
    // turns Chinese off. An empty `FILE=` and the blank in `SYSTEM= -5` are accepted too.
    const pellok::CommandLine line = ReadCommandLine({
        "FOO=1",
        "TUCKMODE=abc",
        "/home/u/sweater.BMP",
        "=5",
        "NEEDLES=12xy",
        "TUCKNUMBER=",
        "EXP=true",
        "QUIET=no",
        "EXP=0",
        "KNITTRANSFER=1",
        "QUIET=yes",
        "SYSTEM= -5",
        "LANGUAGE=klingon",
        "FILE=",
        "NEEDLE=3",
    });
    // `readAs` carries the number that was used in spite of the bad text: 12 from `12xy`, and 0
    // where no digit comes first.
    const std::vector<IgnoredWord> expected{
        {.word = "FOO=1", .reason = Reason::UnknownKey},
        {.word = "TUCKMODE=abc", .reason = Reason::NotANumber, .readAs = 0},
        {.word = "/home/u/sweater.BMP", .reason = Reason::NoKey},
        {.word = "=5", .reason = Reason::NoKey},
        {.word = "NEEDLES=12xy", .reason = Reason::NotANumber, .readAs = 12},
        {.word = "TUCKNUMBER=", .reason = Reason::NotANumber, .readAs = 0},
        {.word = "EXP=true", .reason = Reason::FlagValue},
        {.word = "QUIET=no", .reason = Reason::FlagValue},
        {.word = "NEEDLE=3", .reason = Reason::UnknownKey},
    };
    EXPECT_EQ(line.ignored, expected);
    // The words are read all the same, as the Part reads them.
    CompileSettings read;
    // `tuckMode` needs no line here although `TUCKMODE=abc` was read as 0, because 0 is its
    // default too. `exp` stays false, as `true` is not the exact 1 that the flag needs.
    read.needles = 12;
    read.tuckNumber = 0;
    read.quiet = true;
    read.system = -5;
    read.chinese = false;
    EXPECT_EQ(line.settings, read);
    EXPECT_TRUE(ReadCommandLine({"EXP=1", "FILE=a=b.BMP", "NEEDLES=14", "LANGUAGE=English"})
                    .ignored.empty());
}

TEST(CompileSettings, WithoutALanguageWordTheEnvironmentChooses) {
    // The second argument decides only when no `LANGUAGE` word is given; a word wins over it in
    // both directions.
    EXPECT_FALSE(ParseCommandLine({"EXP=1"}, false).chinese);
    EXPECT_TRUE(ParseCommandLine({"EXP=1"}, true).chinese);
    EXPECT_TRUE(ParseCommandLine({"LANGUAGE=chinese"}, false).chinese);
    EXPECT_FALSE(ParseCommandLine({"LANGUAGE=english"}, true).chinese);

    // `LC_ALL`, `LC_MESSAGES` and `LANGUAGE` each go before `LANG`, and `LANGUAGE` does so even
    // when `LANG` is a plain C locale. The word `Chinese` counts as well as a `zh` locale, and
    // with no variables at all the answer is not Chinese.
    const struct {
        std::vector<std::pair<QString, QString>> variables;
        bool chinese;
    } cases[] = {
        {{}, false},
        {{{"LANG", "C.UTF-8"}}, false},
        {{{"LANG", "POSIX"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "zh_CN.UTF-8"}}, true},
        {{{"LANG", "zh_TW.UTF-8@stroke"}}, true},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, false},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, false},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "zh_CN"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.GB18030"}}, true},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "english"}}, false},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "Chinese"}}, true},
    };
    for (const auto& c : cases) {
        // Starts empty, so the variables of the machine that runs the test have no say.
        QProcessEnvironment environment;
        QString shown;
        for (const auto& [name, value] : c.variables) {
            environment.insert(name, value);
            shown += name + u'=' + value + u' ';
        }
        EXPECT_EQ(pellok::ChineseByEnvironment(environment), c.chinese) << shown.toStdString();
    }
}

}  // namespace
