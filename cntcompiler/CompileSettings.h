#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellok {

// The settings of one compile, read from the command line once and never
// changed afterwards. Each member is named after its command-line key.
struct CompileSettings {
    bool exp = false;
    QString file;
    bool chinese = true;  // LANGUAGE: false selects the English text of every message pair
    bool oneByOneConversion = false;     // 1X1CONVERSION
    bool oneByOneNewConversion = false;  // 1X1NEWCONVERSION
    bool fbTransfer = false;
    int system = 3;
    int tuckMode = 0;
    int tuckDistance = 0;
    int tuckInterval = 0;
    int tuckNumber = 1;
    bool tuckPosition = false;
    int backMode = 0;
    bool speedOptimization = false;
    bool newBackground = false;
    bool jacquardConnect = false;
    bool jacquardLycar = false;
    int intarsiaSafe = 0;
    int vneckSafe = 0;
    bool knitTransfer = true;
    bool tuckConnection = false;
    bool sinkEnabled = false;
    int needles = 7;
    bool brevane = false;
    // Never open a window or dialog: messages and progress go to standard error.
    bool quiet = false;

    bool operator==(const CompileSettings&) const = default;
};

// A word of the command line that sets nothing, or not what it seems to ask.
struct IgnoredWord {
    enum class Reason {
        NoKey,       // no "=", or nothing before it
        UnknownKey,  // a key that no setting has
        NotANumber,  // a number key's value that is not wholly a decimal number: see readAs
        FlagValue,   // a flag's value other than "0" and "1": the flag keeps its default
    };

    QString word;
    Reason reason = Reason::NoKey;
    int readAs = 0;  // NotANumber: the number the value gave all the same

    bool operator==(const IgnoredWord&) const = default;
};

// The settings of the command line, and its words that set nothing or not
// what they seem to ask, in their order.
struct CommandLine {
    CompileSettings settings;
    std::vector<IgnoredWord> ignored;
};

// Reads KEY=value words (the command line without the program path). Keys
// are compared without regard to ASCII case; only the first "=" splits. A
// flag changes from its default only by the exact value "1" (KNITTRANSFER
// only by "0"; QUIET also by "yes" or "true" in any ASCII case) and then
// stays changed; a number or path given again replaces
// the earlier one. Numbers read as the C library's atoi does (leading white
// space, a sign, digits up to the first non-digit, none gives 0), except that
// a value beyond the int range saturates. Words without a key, and unknown
// keys, are skipped; they, and the values that are read otherwise than they
// stand, are the ignored words.
// FILE keeps the path exactly as given, so that it stays a valid file name.
// Without a LANGUAGE word the messages are Chinese when `chineseByDefault`.
CommandLine ReadCommandLine(const QStringList& words, bool chineseByDefault = true);
// The settings of ReadCommandLine alone.
CompileSettings ParseCommandLine(const QStringList& words, bool chineseByDefault = true);

// Whether `pellok3 --help` without a LANGUAGE word answers in Chinese: as
// the environment's LANGUAGE list, else its locale (LC_ALL, LC_MESSAGES,
// LANG) says, "zh..." or "chinese" for Chinese and any other language for
// English. The "C" and "POSIX" locales are English, and so is an
// environment that names none, whose programs run in the C locale.
bool ChineseByEnvironment(const QProcessEnvironment& environment);

// Every key ParseCommandLine reads besides FILE: LANGUAGE, the flags, then
// the numbers.
QStringList OptionKeys();

}  // namespace pellok
