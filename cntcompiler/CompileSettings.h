#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

// Reads KEY=value words (the command line without the program path). Keys
// are compared without regard to ASCII case; only the first "=" splits. A
// flag changes from its default only by the exact value "1" (KNITTRANSFER
// only by "0"; QUIET also by "yes" or "true" in any ASCII case) and then
// stays changed; a number or path given again replaces
// the earlier one. Numbers read as the C library's atoi does (leading white
// space, a sign, digits up to the first non-digit, none gives 0), except that
// a value beyond the int range saturates. Words without a key, and unknown
// keys, are skipped.
// FILE keeps the path exactly as given, so that it stays a valid file name.
// Without a LANGUAGE word the messages are Chinese when `chineseByDefault`.
CompileSettings ParseCommandLine(const QStringList& words, bool chineseByDefault = true);

// Whether a run that names no LANGUAGE speaks Chinese: as the environment's
// LANGUAGE list, else its locale (LC_ALL, LC_MESSAGES, LANG) says, "zh..."
// or "chinese" for Chinese and any other language for English; Chinese when
// none names a language (unset, "C" or "POSIX").
bool ChineseByEnvironment(const QProcessEnvironment& environment);

// Every key ParseCommandLine reads besides FILE: LANGUAGE, the flags, then
// the numbers.
QStringList OptionKeys();

}  // namespace pellok
