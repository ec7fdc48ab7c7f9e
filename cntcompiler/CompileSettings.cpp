/*
 * Turns KEY=value words into a settings record and a list of the words that did not take effect as
 * written. ReadCommandLine splits each word and hands it to ApplyWord, which tries FILE and
 * LANGUAGE first, then the flag table, then the number table. The tables tie a key to a pointer to
 * member, and OptionKeys walks the same tables, so an entry added there is both read and listed.
 * ChineseByEnvironment stands apart: it looks at locale variables, not at words.
 */
#include "cntcompiler/CompileSettings.h"

#include "platform/support/DecimalText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace pellok {
namespace {

struct FlagKey {
    std::string_view key;
    bool CompileSettings::*member;
    std::u16string_view switchingValue;  // the exact value that moves the flag off its default
    bool alsoYesOrTrue = false;          // "yes" and "true" in any ASCII case move it too
};

// No range goes with a key: ApplyWord stores whatever number the value gives.
struct NumberKey {
    std::string_view key;
    int CompileSettings::*member;
};

// Each switching value must be the opposite of the member's initializer in CompileSettings,
// because ApplyWord stores the negated default. KNITTRANSFER starts as true, hence its "0".
constexpr std::array kFlagKeys{
    FlagKey{"EXP", &CompileSettings::exp, u"1"},
    FlagKey{"1X1CONVERSION", &CompileSettings::oneByOneConversion, u"1"},
    FlagKey{"1X1NEWCONVERSION", &CompileSettings::oneByOneNewConversion, u"1"},
    FlagKey{"FBTRANSFER", &CompileSettings::fbTransfer, u"1"},
    FlagKey{"TUCKPOSITION", &CompileSettings::tuckPosition, u"1"},
    FlagKey{"SPEEDOPTIMIZATION", &CompileSettings::speedOptimization, u"1"},
    FlagKey{"NEWBACKGROUND", &CompileSettings::newBackground, u"1"},
    FlagKey{"JACQUARDCONNECT", &CompileSettings::jacquardConnect, u"1"},
    FlagKey{"JACQUARDLYCAR", &CompileSettings::jacquardLycar, u"1"},
    FlagKey{"KNITTRANSFER", &CompileSettings::knitTransfer, u"0"},
    FlagKey{"TUCKCONNECTION", &CompileSettings::tuckConnection, u"1"},
    FlagKey{"SINKENABLED", &CompileSettings::sinkEnabled, u"1"},
    FlagKey{"BREVANE", &CompileSettings::brevane, u"1"},
    FlagKey{.key = "QUIET",
            .member = &CompileSettings::quiet,
            .switchingValue = u"1",
            .alsoYesOrTrue = true},
};

constexpr std::array kNumberKeys{
    NumberKey{"SYSTEM", &CompileSettings::system},
    NumberKey{"TUCKMODE", &CompileSettings::tuckMode},
    NumberKey{"TUCKDISTANCE", &CompileSettings::tuckDistance},
    NumberKey{"TUCKINTERVAL", &CompileSettings::tuckInterval},
    NumberKey{"TUCKNUMBER", &CompileSettings::tuckNumber},
    NumberKey{"BACKMODE", &CompileSettings::backMode},
    NumberKey{"INTARSIASAFE", &CompileSettings::intarsiaSafe},
    NumberKey{"VNECKSAFE", &CompileSettings::vneckSafe},
    NumberKey{"NEEDLES", &CompileSettings::needles},
};

constexpr char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

// Only ASCII letters fold: the keys are ASCII, and a full Unicode
// folding would let look-alikes such as U+017F match "S".
bool EqualsIgnoringAsciiCase(QStringView text, std::string_view word) {
    // Equal lengths are also what keeps the index into `word` in range below.
    if (text.size() != static_cast<qsizetype>(word.size())) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended where char
        // is signed.
        const char16_t wanted = static_cast<unsigned char>(word[static_cast<std::size_t>(i)]);
        if (AsciiUpper(text[i].unicode()) != AsciiUpper(wanted)) {
            return false;
        }
    }
    return true;
}

bool Switches(const FlagKey& flag, QStringView value) {
    if (value == flag.switchingValue) {
        return true;
    }
    return flag.alsoYesOrTrue &&
           (EqualsIgnoringAsciiCase(value, "YES") || EqualsIgnoringAsciiCase(value, "TRUE"));
}

constexpr std::string_view kLanguageKey = "LANGUAGE";

using Reason = IgnoredWord::Reason;

// Sets what `word` (key=value) names; the word back when it is ignored.
std::optional<IgnoredWord> ApplyWord(CompileSettings& settings, const QString& word,
                                     QStringView key, QStringView value) {
    // FILE is in neither table, so OptionKeys does not list it.
    if (EqualsIgnoringAsciiCase(key, "FILE")) {
        settings.file = value.toString();
        return std::nullopt;
    }
    if (EqualsIgnoringAsciiCase(key, kLanguageKey)) {
        // The flag is only ever cleared here, so LANGUAGE=ENGLISH followed by LANGUAGE=CHINESE
        // stays English. An empty value selects English too, and no value is reported as ignored.
        if (!EqualsIgnoringAsciiCase(value, "CHINESE")) {
            settings.chinese = false;
        }
        return std::nullopt;
    }
    for (const FlagKey& flag : kFlagKeys) {
        if (!EqualsIgnoringAsciiCase(key, flag.key)) {
            continue;
        }
        if (Switches(flag, value)) {
            // Negates the default of a fresh record, not the current value, so EXP=1 given twice
            // still leaves true. A later EXP=0 lands in neither branch: it changes nothing and is
            // not reported.
            settings.*flag.member = !(CompileSettings{}.*flag.member);
        } else if (value != u"0" && value != u"1") {
            return IgnoredWord{.word = word, .reason = Reason::FlagValue};
        }
        return std::nullopt;
    }
    for (const NumberKey& number : kNumberKeys) {
        if (!EqualsIgnoringAsciiCase(key, number.key)) {
            continue;
        }
        const platform::LeadingDecimal read = platform::scanLeadingDecimal(value);
        // Stored before `whole` is tested: TUCKNUMBER=5x sets 5 and is still reported, with 5 in
        // `readAs`.
        settings.*number.member = read.value;
        if (read.whole) {
            return std::nullopt;
        }
        return IgnoredWord{.word = word, .reason = Reason::NotANumber, .readAs = read.value};
    }
    // Reached only when no key matched, since both loops return at their first match.
    return IgnoredWord{.word = word, .reason = Reason::UnknownKey};
}

}  // namespace

// A LANGUAGE word other than CHINESE selects English for good, so the
// settings start from Chinese; the default applies only when none is given.
CommandLine ReadCommandLine(const QStringList& words, bool chineseByDefault) {
    CommandLine line;
    bool languageNamed = false;
    for (const QString& word : words) {
        const qsizetype equals = word.indexOf(u'=');
        // indexOf gives -1 without "=" and 0 when nothing stands before it; both count as having
        // no key. For "FILE=a=b" it gives 4, so the value is "a=b".
        if (equals <= 0) {
            line.ignored.push_back({.word = word, .reason = Reason::NoKey});
            continue;
        }
        // Key and value are views into `word`, so ApplyWord has to copy whatever it keeps.
        const QStringView key = QStringView(word).left(equals);
        // Noted for LANGUAGE=CHINESE as well; otherwise the default applied after the loop would
        // overwrite that explicit choice.
        languageNamed = languageNamed || EqualsIgnoringAsciiCase(key, kLanguageKey);
        if (std::optional<IgnoredWord> ignored =
                ApplyWord(line.settings, word, key, QStringView(word).mid(equals + 1))) {
            line.ignored.push_back(std::move(*ignored));
        }
    }
    if (!languageNamed) {
        line.settings.chinese = chineseByDefault;
    }
    return line;
}

CompileSettings ParseCommandLine(const QStringList& words, bool chineseByDefault) {
    return ReadCommandLine(words, chineseByDefault).settings;
}

QStringList OptionKeys() {
    QStringList keys{QString::fromLatin1(kLanguageKey)};
    for (const FlagKey& flag : kFlagKeys) {
        keys << QString::fromLatin1(flag.key);
    }
    for (const NumberKey& number : kNumberKeys) {
        keys << QString::fromLatin1(number.key);
    }
    return keys;
}

bool ChineseByEnvironment(const QProcessEnvironment& environment) {
    // The first variable that yields a language decides, even against later ones:
    // LANGUAGE=en_GB:zh gives "en_GB" and so false, whatever LANG holds. One that is unset, empty
    // or starts with ":" passes the question on. The prefix test accepts "zh" and the "zh_CN" left
    // of "zh_CN.UTF-8" alike.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first language of a list such as "en_GB:en", without its
        // territory, code set or modifier.
        const QString value = environment.value(QString::fromLatin1(variable));
        const QString language = value.section(u':', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
        if (language.isEmpty()) {
            continue;
        }
        return language.startsWith(u"zh", Qt::CaseInsensitive) ||
               language.compare(u"chinese", Qt::CaseInsensitive) == 0;
    }
    return false;
}

}  // namespace pellok
