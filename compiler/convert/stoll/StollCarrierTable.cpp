/*
 * Fills and searches a table of sixteen carrier records, held as two halves of eight slots.
 * Letters are defined first, because options are accepted only for a slot that has a letter in at
 * least one half. An option statement finds its record through the slot digit and the table letter
 * of its head, and its tokens are then applied to that record one after another. Callers elsewhere
 * reach the same records by carrier number through pointers into the table.
 */
#include "compiler/convert/stoll/StollCarrierTable.h"

#include "compiler/convert/stoll/SintralText.h"

#include <optional>
#include <span>
#include <utility>

namespace compile::stoll {

namespace {

constexpr std::size_t SlotsPerTable = 8;

char lowByte(QChar c) {
    return static_cast<char>(c.unicode() & 0xFF);
}

// The slot 1-8 that `text` names; none for anything else.
std::optional<std::size_t> slotOf(QStringView text) {
    // An empty text parses as 0 and other text as -1, so the range test turns both away.
    const int slot = ParseDigits(text);
    if (slot < 1 || slot > static_cast<int>(SlotsPerTable)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(slot - 1);
}

// Applies the items "n=L" of one table; false at the first item that names
// no slot or no letter.
bool defineLetters(const QString& text, std::span<CarrierDef, SlotsPerTable> table) {
    // Without this a blank text would reach the loop as one empty item and fail for want of a "=".
    if (text.trimmed().isEmpty()) {
        return true;
    }
    return ForEachPiece(text, u' ', [&](const QString& item, const QString&) {
        QString slotText;
        QString letter;
        // Only a result of 1 promises text behind the "=", which makes letter[0] valid below; "3="
        // and "3" both end the statement.
        if (SplitAtFirst(item, u'=', &slotText, &letter) != 1) {
            return false;
        }
        const std::optional<std::size_t> slot = slotOf(slotText);
        if (slot) {
            table[*slot].Letter = lowByte(letter[0]);
        }
        return slot.has_value();
    });
}

// One token of the option statement; `left` is the text behind it.
void applyOption(CarrierDef& carrier, const QString& token, const QString& left) {
    // "I<" sets bit 1, "I>" bit 0 and "I<>" both, giving 3. Bits are added to those already there,
    // not replaced.
    if (token.startsWith(u'I')) {
        for (const QChar c : token.mid(1).trimmed()) {
            if (c == u'<') {
                carrier.IDirections |= 2;
            } else if (c == u'>') {
                carrier.IDirections |= 1;
            }
        }
        carrier.IOption = 1;
    } else if (token.startsWith(u"F1") || token == u"C") {
        // The text behind the token decides: "F1 C" asks for the carrier to be brought in, while
        // "F1A" makes "A" its jacquard symbol.
        if (left == u"C") {
            carrier.State = CarrierToBringIn;
        } else {
            carrier.JacquardSymbol = lowByte(token.back());
        }
    }
}

}  // namespace

int StollCarrierTable::DefineCarrierLetters(QString first, QString second) {
    const std::span<CarrierDef, StollCarrierCount> all(m_defs);
    // The second text is not read at all when the first one fails.
    if (!defineLetters(first, all.first<SlotsPerTable>()) ||
        !defineLetters(second, all.last<SlotsPerTable>())) {
        return -1;
    }
    return 0;
}

int StollCarrierTable::FindCarrierByLetter(QChar letter) const {
    const char wanted = lowByte(letter);
    for (std::size_t index = 0; index < m_defs.size(); ++index) {
        // An empty slot names no carrier, whatever the letter.
        if (m_defs[index].Letter != 0 && m_defs[index].Letter == wanted) {
            // Index 8, the first slot of the second half, gives carrier 11.
            return CarrierNumberOf(static_cast<int>(index));
        }
    }
    return -1;
}

int StollCarrierTable::SetCarrierOptions(QString head, QString rest) {
    // Tested before the lookup, so these statements give 0 even when the head names no carrier.
    if (head.startsWith(u"CR") || rest == u"C") {
        return 0;
    }
    CarrierDef* carrier = NamedCarrier(head);
    if (carrier == nullptr) {
        return -1;
    }
    // The callback never stops the loop, so the result carries nothing; tokens that applyOption
    // does not know are passed over.
    ForEachPiece(std::move(rest), u' ', [&](const QString& token, const QString& left) {
        applyOption(*carrier, token, left);
        return true;
    });
    return 0;
}

CarrierDef* StollCarrierTable::NamedCarrier(const QString& head) {
    const std::optional<std::size_t> slot = head.isEmpty() ? std::nullopt : slotOf(head.left(1));
    if (!slot) {
        return nullptr;
    }
    // The same slot in both halves: for "3A" these are indexes 2 and 10, carriers 3 and 13. The
    // last character of the head picks which is tried first, and the other serves when the first
    // has no letter.
    CarrierDef* const firstTable = &m_defs[*slot];
    CarrierDef* const secondTable = &m_defs[SlotsPerTable + *slot];
    const auto lettered = [](CarrierDef* def) { return def->Letter != 0 ? def : nullptr; };
    if (head.back() == u'A') {
        return lettered(firstTable) != nullptr ? firstTable : lettered(secondTable);
    }
    if (head.back() == u'B') {
        return lettered(secondTable) != nullptr ? secondTable : lettered(firstTable);
    }
    return nullptr;
}

CarrierDef* StollCarrierTable::Carrier(int number) {
    // Casting const away is valid because this overload runs only on a table that is not const.
    return const_cast<CarrierDef*>(std::as_const(*this).Carrier(number));
}

const CarrierDef* StollCarrierTable::Carrier(int number) const {
    const std::optional<int> index = CarrierIndexOf(number);
    return index ? &m_defs[static_cast<std::size_t>(*index)] : nullptr;
}

}  // namespace compile::stoll
