/*
 * Tells progress lines from messages by their prefix and takes the percentage out of what follows
 * it. A compiling line carries a percentage and a row, a needle check line a percentage alone.
 * Text that breaks the form gives no value.
 */
#include "flatmachine/compile/CompileProgressLine.h"

#include "cntformat/ProgressLine.h"

#include <QStringView>

#include <algorithm>

namespace velmar {
namespace {

// A number written in decimal digits only: no sign, no blank.
std::optional<int> Number(QStringView text) {
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // toInt alone would accept a sign or surrounding blanks, hence the digit test; 99999999999
    // passes that test but overflows int, so fits turns false.
    bool fits = false;
    const int value = text.toInt(&fits);
    return digitsOnly && fits ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> Percent(QStringView text) {
    const std::optional<int> percent = Number(text);
    // Only the upper bound needs a test, since Number takes no minus sign.
    return percent && *percent <= 100 ? percent : std::nullopt;
}

// "percent,row"
std::optional<int> RowProgress(QStringView text) {
    // "45,120" gives 45; "45," and "45,1,2" give nothing, because what follows the first comma
    // must be a number.
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0 || !Number(text.sliced(comma + 1))) {
        return std::nullopt;
    }
    return Percent(text.first(comma));
}

}  // namespace

// The program writes its progress in the language the editor asked for.
std::optional<int> CompileProgressPercent(const QString& line) {
    for (const cntfile::ProgressPrefixes& prefixes :
         {cntfile::ChineseProgress, cntfile::EnglishProgress}) {
        const QString compiling = QString::fromUtf8(prefixes.compiling);
        // The first prefix that matches decides: a malformed rest returns no value without trying
        // the others.
        if (line.startsWith(compiling)) {
            return RowProgress(QStringView(line).sliced(compiling.size()));
        }
        const QString checking = QString::fromUtf8(prefixes.needleCheck);
        if (line.startsWith(checking)) {
            return Percent(QStringView(line).sliced(checking.size()));
        }
    }
    return std::nullopt;
}

}  // namespace velmar
