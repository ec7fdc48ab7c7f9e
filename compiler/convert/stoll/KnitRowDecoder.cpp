/*
 * Turns the text of a knit-row statement into queued records. ParseKnitRow cuts the statement into
 * items, and decodeItem peels off the angle brackets, reads the densities and picks a decoder by
 * the first three characters of what is left. Each decoder fills the kinds and selections of the
 * two beds, and a hand-over also writes the receiving cam and second selection of the opposite
 * bed. Every mask comes from symbolMask, which knows nothing of "(...)" groups, so these are
 * removed before it is called.
 */
#include "compiler/convert/stoll/KnitRowDecoder.h"

#include "compiler/convert/stoll/JacquardSymbols.h"
#include "compiler/convert/stoll/SintralText.h"

#include <array>
#include <optional>
#include <utility>

namespace compile::stoll {

namespace {

constexpr std::uint32_t NoSymbolBit = 1U << 31;

enum Slot : std::size_t { Front = 0, Back = 1 };

// "YH" has codes 2 and 3 and gives 4 + 8 = 12; "AN." gives 2, since reading stops at the 'N'. Only
// the whole text "0" stands for no symbol: in "0A" the '0' is an unknown character and sets bit
// 31. Empty text gives 0.
std::int32_t symbolMask(const QString& text) {
    if (text == u"0") {
        return 0;
    }
    std::uint32_t mask = 0;
    for (const QChar c : text) {
        if (c == u'N') {
            break;
        }
        const std::optional<int> code = JacquardSymbolCode(c);
        mask |= code ? 1U << *code : NoSymbolBit;
    }
    return static_cast<std::int32_t>(mask);
}

QString withoutGroup(QString text) {
    RemoveParenGroup(text);
    return text;
}

// The density in the "(...)" group of one side.
std::int32_t densityOf(const QString& side) {
    QString group;
    QString rest;
    if (side == u"0" || TakeBracketed(side, u'(', u')', group, rest) < 0) {
        return 0;
    }
    // The point needs at least one character before it to count as a fraction: "12.5" becomes 1250
    // and "13" stays 13, while ".5" goes to ParseDigits. Digits beyond the hundredths are cut off,
    // not rounded.
    if (group.indexOf(u'.') >= 1) {
        return TruncateToInt(ParseDecimal(group) * 100.0);
    }
    return ParseDigits(group);
}

// One side of an item split at '%': what knits or is handed over before it,
// and what is knitted after it.
struct SideParts {
    QString before;
    QString after;
};

SideParts splitAtPercent(const QString& side) {
    SideParts parts;
    SplitAtFirst(side, u'%', &parts.before, &parts.after);
    return parts;
}

// The step of the first bracket: its digit, negative when a '-' follows;
// none for a bracket that does not start with a digit.
std::optional<std::int32_t> jacquardStep(const QString& inner) {
    // Only the first digit counts: "1" gives 1, "1-" gives -1 and "12" gives 1.
    if (inner.isEmpty() || inner[0] < u'0' || inner[0] > u'9') {
        return std::nullopt;
    }
    const std::int32_t step = inner[0].unicode() - u'0';
    return inner.size() > 1 && inner[1] == u'-' ? -step : step;
}

// "U^S" and "UVS": a transfer of one bed.
void decodeTransfer(const QString& rest, Slot slot, tagKnitActInfo2& act) {
    act.Kind[slot] = 2;
    // No back mask is wanted, so text after a '-' has no effect, and the other bed keeps its zero
    // defaults.
    ParseSelectPair(rest, act.Select[slot], nullptr);
    act.TransferRow = 1;
}

// One side of "UXS": a transfer, or with '%' a knit that hands over to the
// other bed.
void decodeHandOverSide(const QString& side, Slot slot, tagKnitActInfo2& act) {
    const Slot other = slot == Front ? Back : Front;
    QString before;
    QString after;
    if (SplitAtFirst(side, u'%', &before, &after) == -1) {
        act.Kind[slot] = 2;
        act.Select[slot] = ParseSelectMask(side);
        return;
    }
    // On the front side "A%Y" selects both symbols, 2 | 4 = 6, while the back bed receives only
    // for 'A', the symbol before '%': its second selection is 2.
    act.Kind[slot] = 3;
    act.Cam[other] = 4;
    act.Select[slot] |= symbolMask(before) | symbolMask(after);
    act.Select2[other] |= symbolMask(before);
}

void decodeHandOver(const QString& rest, tagKnitActInfo2& act) {
    QString front;
    QString back;
    SplitAtFirst(rest, u'-', &front, &back);
    // The density was already read in decodeItem. The group has to go before the split at '%',
    // because that path calls symbolMask directly and a bracket left in the text would set bit 31.
    decodeHandOverSide(withoutGroup(front), Front, act);
    decodeHandOverSide(withoutGroup(back), Back, act);
    act.TransferRow = 1;
}

// "$XS": knits after '%', knits and hands over before it.
void decodeKnitHandOver(const QString& rest, tagKnitActInfo2& act) {
    QString frontText;
    QString backText;
    const bool hasBack = SplitAtFirst(rest, u'-', &frontText, &backText) == 1;
    std::array<SideParts, 2> sides = {
        splitAtPercent(withoutGroup(frontText)),
        hasBack ? splitAtPercent(withoutGroup(backText)) : SideParts{}};
    for (SideParts& side : sides) {
        // A leading 'N' silences the whole side, the part after '%' included. Left in place it
        // would give an empty mask, yet the text would still differ from "0" and the side would
        // become a hand-over.
        if (side.before.startsWith(u'N')) {
            side.before = side.after = QStringLiteral("0");
        }
        for (QString* part : {&side.before, &side.after}) {
            // The loops below tell a missing part by the text "0", so an empty one has to become
            // "0" first.
            if (part->isEmpty()) {
                *part = QStringLiteral("0");
            }
        }
    }
    tagKnitActInfo2::Pair afterMasks{};
    tagKnitActInfo2::Pair beforeMasks{};
    ParseSelectPair(sides[Front].after + u'-' + sides[Back].after, afterMasks[Front],
                    &afterMasks[Back]);
    ParseSelectPair(sides[Front].before + u'-' + sides[Back].before, beforeMasks[Front],
                    &beforeMasks[Back]);
    for (const Slot slot : {Front, Back}) {
        if (sides[slot].after != u"0") {
            act.Kind[slot] = 1;
            act.Select[slot] = afterMasks[slot];
        }
    }
    // Must run after the loop above: it adds to the selection set there and raises the kind from 1
    // to 3. In the other order the plain assignment would wipe out the hand-over symbols. ".%A" on
    // the front ends with kind 3 and selection 1 | 2 = 3 there, and with cam 4 and second
    // selection 1 on the back.
    for (const Slot slot : {Front, Back}) {
        const Slot other = slot == Front ? Back : Front;
        if (sides[slot].before != u"0") {
            act.Select[slot] |= beforeMasks[slot];
            act.Kind[slot] = 3;
            act.Cam[other] = 4;
            act.Select2[other] = beforeMasks[slot];
        }
    }
    act.TransferRow = 1;
}

// A knit row: the symbols before '%' knit, those after it knit the second
// selection.
void decodeKnit(const QString& item, tagKnitActInfo2& act) {
    QString frontText;
    QString backText;
    const bool hasBack = SplitAtFirst(item, u'-', &frontText, &backText) == 1;
    std::array<SideParts, 2> sides = {splitAtPercent(frontText),
                                      hasBack ? splitAtPercent(backText) : SideParts{}};
    for (SideParts& side : sides) {
        if (side.after.isEmpty()) {
            side.after = QStringLiteral("0");
        }
    }
    ParseSelectPair(sides[Front].before + u'-' + sides[Back].before, act.Select[Front],
                    &act.Select[Back]);
    ParseSelectPair(sides[Front].after + u'-' + sides[Back].after, act.Select2[Front],
                    &act.Select2[Back]);
    // "A%Y" gives the front selection 2 with kind 1 and second selection 4 with cam 1; the back
    // stays 0. A mask with bit 31 set is negative, so a side with an unknown character counts as
    // not knitting.
    for (const Slot slot : {Front, Back}) {
        act.Kind[slot] = act.Select[slot] > 0 ? 1 : 0;
        act.Cam[slot] = act.Select2[slot] > 0 ? 1 : 0;
    }
}

void decodeItem(QString item, StollRowLists& lists) {
    tagKnitActInfo2 act;
    std::optional<QString> bracketText;
    QString inner;
    // The remaining text goes back into `item`, so the density and form steps below see it without
    // its brackets.
    if (TakeBracketed(item, u'<', u'>', inner, item) == 1) {
        const std::optional<std::int32_t> step = jacquardStep(inner);
        // Leaving here, before either list is touched, drops the item whole.
        if (!step) {
            return;
        }
        act.JacquardStep = *step;
        QString second;
        bracketText =
            TakeBracketed(item, u'<', u'>', second, item) == 1 ? second : QStringLiteral("0");
    }
    // Has to come before the decoders, which throw the "(...)" groups away. "A(12.5)-Y(13)" gives
    // 1250 and 13.
    ParseDensityPair(item, act.Density[Front], act.Density[Back]);

    const QStringView form = QStringView(item).left(3);
    const QString rest = item.mid(3);
    if (form == u"U^S") {
        decodeTransfer(rest, Front, act);
    } else if (form == u"UVS") {
        decodeTransfer(rest, Back, act);
    } else if (form == u"UXS") {
        decodeHandOver(rest, act);
    } else if (form == u"$XS") {
        decodeKnitHandOver(rest, act);
    } else {
        decodeKnit(item, act);
    }
    lists.KnitActs.push_back(act);
    // An item without brackets queues no bracket text, so the two lists can differ in length.
    if (bracketText) {
        lists.BracketTexts.push_back(std::move(*bracketText));
    }
}

}  // namespace

std::int32_t ParseSelectMask(QString text) {
    return symbolMask(withoutGroup(std::move(text)));
}

// `front` is overwritten in each case, but `back` keeps the caller's value when there is no '-',
// so callers start from zeroed masks.
void ParseSelectPair(QString text, std::int32_t& front, std::int32_t* back) {
    QString frontText;
    QString backText;
    const int split = SplitAtFirst(std::move(text), u'-', &frontText, &backText);
    front = symbolMask(withoutGroup(frontText));
    if (split == 1 && back != nullptr) {
        *back = symbolMask(withoutGroup(backText));
    }
}

void ParseDensityPair(QString text, std::int32_t& front, std::int32_t& back) {
    QString frontText;
    QString backText;
    const int split = SplitAtFirst(std::move(text), u'-', &frontText, &backText);
    front = densityOf(frontText);
    if (split == 1) {
        back = densityOf(backText);
    }
}

void ParseKnitRow(QString statement, StollRowLists& lists) {
    // "S:<1>A%Y/H;" queues two records: the first with step 1, selection 2 and second selection 4,
    // the second with selection 8. Only the first adds a bracket text, "0", as it has no second
    // bracket.
    ForEachPiece(WithoutEnds(statement.trimmed(), u"S:", u";"), u'/',
                 [&](const QString& item, const QString&) {
                     decodeItem(item, lists);
                     return true;
                 });
}

}  // namespace compile::stoll
