/*
 * Turns message numbers into translated text and shows it in boxes. A code is looked up in
 * constant tables of English base texts, the base text goes through the language lookup, and only
 * then are the placeholders filled, so the values land in the translated wording. Compile codes
 * and converter codes have separate tables but share the lookup and the translation. Boxes for
 * compile texts go through ShowCompileHint, which gives them one caption and icon.
 */
#include "compiler/errors/CompileMessages.h"

#include "compiler/errors/CompileErrors.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace compile {

namespace {

// The text is also what the language lookup is given to find the translation, so a reworded text
// needs its dictionary row changed with it.
struct CompileMessage {
    std::uint32_t code;
    std::u16string_view text;
};

// In code order, ending with the terminator that every unknown code finds.
constexpr std::array<CompileMessage, 86> kCompileMessages{{
    {1, u"other error(%d)"},
    {2, u"Don't support the system"},
    {3, u"%d row yarn array err1..."},
    {4, u"%d row yarn array err2..."},
    {5, u"%d row yarn array err3..."},
    {6, u"%d row %d col rocking err."},
    {7, u"out of memory"},
    {8, u"economy(1) %d row start page err."},
    {9, u"economy(1) %d row end page err."},
    {10, u"economy(1) %d row cycle err."},
    {11, u"economy(2) %d row start page err."},
    {12, u"economy(2) %d row include err."},
    {13, u"economy(2) %d row end page err."},
    {14, u"economy(2) %d row cycle err."},
    {15, u"%d row knit mode 2 err."},
    {16, u"%d row yarn err."},
    {17, u"%d row %d yarn err."},
    {18, u"bmp height or width err."},
    {19, u"bmp height is not odd"},
    {20, u"%d row %d col triangle err."},
    {21, u"%d row %d col fall err."},
    {22, u"%d row %d col uwd err."},
    {23, u"%d row yarn page err."},
    {24, u"%d row wide yarn err."},
    {25, u"%d row yarn color err."},
    {26, u"%d row %d yarn not use."},
    {27, u"%d row v neck err."},
    {28, u"%d row v neck is not standard."},
    {29, u"%d row err."},
    {30, u"%d row %d col bone err."},
    {31, u"doesn't set end point."},
    {32, u"%d row %d col package err."},
    {33, u"package out of range."},
    {34, u"%d row package not found."},
    {35, u"end point too much."},
    {36, u"%d row package direction not match."},
    {37, u"%d row yarn conflict:%d"},
    {38, u"%d row %d col connect err."},
    {39, u"%d row %d col package cycle err."},
    {40, u"%d row %d col package fixed err."},
    {41, u"%d row package rocking needle err."},
    {42, u"%d row pat row err, please contact us."},
    {43, u"%d row knit mode 1 err."},
    {44, u"%d row %d col pattern err."},
    {45, u"%d row intarsia tick err."},
    {46, u"economy %d row err."},
    {47, u"%d row %d col reduce action err."},
    {48, u"%d row %d item opt err."},
    {49, u"%d row n colors err."},
    {50, u"%d row (%d, %d) n colors err."},
    {51, u"%d row (%d, %d) n colors err. yarn: %d."},
    {52, u"%d row transfer err."},
    {53, u"Runtime Error."},
    {54, u"%d row gloves data err."},
    {55, u"%d row comb action err."},
    {56, u"gloves data file err."},
    {57, u"gloves separator color err."},
    {58, u"%d row gloves combine err."},
    {59, u"%d row gloves hook status err."},
    {60, u"%d row gloves expression err."},
    {61, u"%d row %d col knit mode 3 err."},
    {62, u"%d row yarn direction not match."},
    {63, u"%d row yarn group err."},
    {kHintCaption, u"hint"},
    {65, u"Warning! yarn not reset."},
    {66, u"Warning: end page is empty!"},
    {67, u"Compiling....%d"},
    {68, u"Needle Checking....%d"},
    {69, u"Warning! yarn out error:%s"},
    {70, u"CNT rows:%d"},
    {71, u"PAT rows:%d"},
    {72, u"Knit efficiency:%d%%"},
    {73, u"Row Checking....%d"},
    {74, u"Converting....%d"},
    {75, u"Optimization....%d"},
    {76, u"Doing....%d"},
    {77, u"Travel Checking....%d"},
    {78, u"Expanding...%d"},
    // The blanks line the three times up under each other in the report.
    {79, u"Knit time(high):  %02d:%02d:%02d"},
    {80, u"Knit time(middle):%02d:%02d:%02d"},
    {81, u"Knit time(low):   %02d:%02d:%02d"},
    {82, u"Danger needle!"},
    {83, u"Version err. Please upgrade system."},
    {84, u"Warning: nip row too lower."},
    {85, u"Warning: %d row simple action err."},
    {0, u""},
}};

// Checks that entry i holds code i + 1 and that the last entry has code 0. The array would
// silently fill a missing entry with code 0 and an empty text: if the row for 85 were dropped,
// index 84 would hold 0 instead of 85 and the build would stop.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i + 1 < kCompileMessages.size(); ++i) {
        if (kCompileMessages[i].code != i + 1) {
            return false;
        }
    }
    return kCompileMessages.back().code == 0;
}
static_assert(numberedInOrder(), "compile messages 1 to 85 in order, then the terminator");

// Failures the table above has no text for, numbered from 1000 so that its
// codes and its terminator keep their meaning.
constexpr std::array<CompileMessage, 1> kAddedMessages{{
    {kErrorNothingKnitted, u"no stitch was compiled: no row of the pattern knits anything."},
}};

// What the user sets to mend a compile failure: the line under its message.
constexpr std::array<CompileMessage, 1> kCompileAdvice{{
    {31, u"Mark the pattern's top row in the function line End Mark."},
}};

struct ConverterMessage {
    int code;
    std::u16string_view text;
};

// Several codes share a text; the code shown behind it tells them apart.
constexpr std::array<ConverterMessage, 23> kConverterMessages{{
    {-1, u"open file err."},
    {-2, u"unknown data err."},
    {-3, u"compress data err."},
    {-4, u"cnt num err."},
    {-5, u"code err."},
    {-6, u"convert cnt err."},
    {-7, u"convert pat err."},
    {-8, u"write file err."},
    {-9, u"sub cnt err."},
    {-10, u"assemble cnt err."},
    {-11, u"system number err."},
    {-12, u"yarn group err."},
    {-13, u"create datat err."},
    {-14, u"create datat err."},
    {-15, u"load data err."},
    {-16, u"load data err."},
    {-17, u"load data err."},
    {-18, u"yarn stop point err."},
    {-19, u"yarn initial point err."},
    {-20, u"split yarn err."},
    {-21, u"file type err."},
    {-100, u"other err."},
    {0, u"other err."},
}};

// The first entry with the code, or the terminator.
template <typename Table, typename Code>
std::u16string_view baseText(const Table& table, Code code) {
    // The entry with code 0 matches whatever code is sought, so it must stay last: rows behind it
    // would never be found. Code 86 runs through the compile table to the empty text, -50 through
    // the converter table to "other err.".
    for (const auto& entry : table) {
        if (entry.code == code || entry.code == 0) {
            return entry.text;
        }
    }
    return table.back().text;
}

// The view is passed on with its length, since a string view need not end in a zero.
bool translate(std::u16string_view base, QString& text) {
    return CLanguageHelper::GetLangString(
        QString::fromUtf16(base.data(), static_cast<qsizetype>(base.size())), text);
}

}  // namespace

bool GetCompileMessage(std::uint32_t code, QString& text) {
    // These come first, because the main table would answer 1000 with its empty terminator. The
    // search is written out here, as the added table has no terminator and baseText would give its
    // last text for any code it lacks.
    for (const CompileMessage& added : kAddedMessages) {
        if (added.code == code) {
            return translate(added.text, text);
        }
    }
    return translate(baseText(kCompileMessages, code), text);
}

QString FormatCompileMessage(std::uint32_t code, std::initializer_list<MessageArgument> values) {
    QString text;
    // The result is left unread: without a translation the text still holds the base text, which
    // is filled the same way.
    GetCompileMessage(code, text);
    return FormatMessage(text, values);
}

void ShowCompileMessage(std::uint32_t code, std::initializer_list<MessageArgument> values) {
    ShowCompileHint(FormatCompileMessage(code, values));
}

// The text is shown as it is, without another pass through FormatMessage, so a percent sign in it
// stays.
void ShowCompileHint(const QString& text) {
    QString caption;
    GetCompileMessage(kHintCaption, caption);
    prefsmith::Message(text, caption, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
}

QString GetCompileAdvice(std::uint32_t code) {
    // This table has no terminator either. A code that is not in it gives an empty text, and
    // ShowCompileException then shows the message without a second line.
    const auto advice = std::ranges::find(kCompileAdvice, code, &CompileMessage::code);
    if (advice == kCompileAdvice.end()) {
        return {};
    }
    QString text;
    translate(advice->text, text);
    return text;
}

bool GetConverterMessage(int code, QString& text) {
    return translate(baseText(kConverterMessages, code), text);
}

void ShowConverterMessage(int code) {
    QString text;
    GetConverterMessage(code, text);
    // The translated text is handed over as a value and not as part of the format, so a percent
    // sign in it is not read as a placeholder. The code shown is the one passed in, even when the
    // text is the common one for unknown codes.
    prefsmith::Message(FormatMessage(u"%s[%d]"_qs, {text, code}), {},
                       prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
}

}  // namespace compile
