/*
 * Decodes one word of a SINTRAL program by its prefix and stores the value as a 16-bit word of the
 * page or in a variable. The tests run in order and the first match wins; a word with no known
 * prefix is tried as arithmetic, which reaches the page not at all and only touches the variables.
 */
#include "compiler/convert/stoll/SintralValueStatements.h"

#include "compiler/convert/stoll/SintralText.h"

namespace compile::stoll {

namespace {

constexpr int RackLeft = 1;
constexpr int RackRight = 2;
constexpr std::uint16_t PageMark = 0x55;
constexpr double MsecPerSecond = 1000.0;
constexpr double WmHundredths = 100.0;

// The cast keeps the low 16 bits: 100000 is stored as 34464, and the -1 of a failed parse as
// 65535.
void setWord(tagCntDataPage2& page, std::size_t word, int value) {
    page.SetWord(word, static_cast<std::uint16_t>(value));
}

void rack(tagCntDataPage2& page, int direction, const QString& pitches) {
    page.SetRackingDirection(direction);
    setWord(page, StollWord::RackingPitches, ParseDigits(pitches));
}

// "a=b", "a<n" or "a>n", the operator behind the word's first character.
void applyArithmetic(const QString& word, SintralVariables& variables) {
    for (const QChar op : {u'=', u'<', u'>'}) {
        if (word.indexOf(op) < 1) {
            continue;
        }
        QString left;
        QString right;
        SplitAtFirst(word, op, &left, &right);
        if (op == u'=') {
            variables.AssignVariable(left, right);
        } else {
            // ParseDigits gives at least -1, so negating the step cannot overflow. With variable 7
            // at 10, "#7<3" stores 7 and "#7>3" stores 13.
            const int step = ParseDigits(right);
            variables.SetVariable(
                left, WrappingSum(variables.GetVariable(left), op == u'<' ? -step : step));
        }
        return;
    }
}

}  // namespace

void ApplyValueStatement(const QString& word, tagCntDataPage2& page, SintralVariables& variables) {
    if (word.startsWith(u"VL")) {
        rack(page, RackLeft, word.mid(2));
    } else if (word.startsWith(u"VR")) {
        rack(page, RackRight, word.mid(2));
    } else if (word == u"=^=") {
        page.SetWord(StollWord::MarkWord, PageMark);
    } else if (word.startsWith(u"MSEC")) {
        const QString value = word.mid(4);
        // "MSEC=1.5" is in seconds and stores 1500; "MSEC250" is stored as it stands.
        setWord(page, StollWord::MsecValue,
                value.startsWith(u'=') ? TruncateToInt(ParseDecimal(value.mid(1)) * MsecPerSecond)
                                       : ParseDigits(value));
    } else if (word.startsWith(u"WM=")) {
        setWord(page, StollWord::WmValue, TruncateToInt(ParseDecimal(word.mid(3)) * WmHundredths));
    } else if (word.startsWith(u"WMF")) {
        setWord(page, StollWord::WmValue, ParseDigits(word.mid(3)));
    } else {
        applyArithmetic(word, variables);
    }
}

}  // namespace compile::stoll
