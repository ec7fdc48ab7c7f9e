/*
 * Keeps colour codes in a table widget whose rows are the only store. Text comes in through Load
 * and single codes through AskToAdd; both end in Append, which puts the shown text and the parsed
 * number in one item. Codes reads the numbers back and cuts each to a byte, so the duplicate check
 * and the caller see the same values. ColourText turns such bytes into comma-separated text that
 * Load can read again.
 */
#include "flatmachine/commands/ColourCodeList.h"

#include "settings/calculators/CalculatorDlg.h"
#include "settings/controls/CustomList.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>

namespace velmar {
namespace {

// The whole number at the start of `text`, as a C library reads it: spaces
// skipped, a sign, then digits; 0 without any. Beyond an int it stays at the
// int's limit.
int LeadingNumber(QStringView text) {
    // One past the largest int, so that -2147483648 can still be reached; capping at each digit
    // also keeps value * 10 within 64 bits, however many digits follow.
    constexpr std::int64_t kBeyondInt = std::int64_t{std::numeric_limits<int>::max()} + 1;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = std::min<std::int64_t>(value * 10 + (text[at].unicode() - u'0'), kBeyondInt);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::uint8_t LowByte(int code) {
    return static_cast<std::uint8_t>(code & 0xFF);
}

}  // namespace

ColourCodeList::ColourCodeList(CustomList& list, const QString& heading) : m_list(list) {
    m_list.setHorizontalHeaderLabels({heading});
    m_list.horizontalHeader()->setStretchLastSection(true);
    m_list.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list.verticalHeader()->hide();
    m_list.setShowGrid(true);
    m_list.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting on, Qt may move a row as soon as its item is set; off, the rows keep the order
    // in which they were appended.
    m_list.setSortingEnabled(false);
}

void ColourCodeList::Load(const QString& text) {
    // The added comma ends the last code too: "5,12" becomes "5,12," and gives 5 and 12, while an
    // empty text becomes "," with its comma at 0 and gives nothing.
    const QString ended = text + u',';
    qsizetype position = 0;
    for (;;) {
        const qsizetype comma = ended.indexOf(u',', position);
        if (comma <= 0) {
            break;
        }
        const QString item = ended.mid(position, comma - position);
        if (item.isEmpty()) {
            break;
        }
        position = comma + 1;
        Append(LeadingNumber(item), item);
    }
}

void ColourCodeList::Append(int code, const QString& text) {
    const int row = m_list.rowCount();
    m_list.insertRow(row);
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, code);
    m_list.setItem(row, 0, item);
}

void ColourCodeList::AskToAdd(const QString& title) {
    int code = 0;
    if (!DoCalculator(title, 1, 255, &code, false)) {
        return;
    }
    // Compared as low bytes: a loaded 257 counts as 1, so 1 is then not added.
    const std::vector<std::uint8_t> listed = Codes();
    if (std::find(listed.begin(), listed.end(), LowByte(code)) != listed.end()) {
        return;
    }
    Append(code, QString::number(code));
}

void ColourCodeList::DeleteSelected() {
    // The row numbers are copied out before the first removal, which would make the model indexes
    // stale.
    std::vector<int> rows;
    for (const QModelIndex& index : m_list.selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // From the highest down, so that each removal leaves the others in place.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        m_list.removeRow(row);
    }
}

std::vector<std::uint8_t> ColourCodeList::Codes() const {
    std::vector<std::uint8_t> codes;
    for (int row = 0; row < m_list.rowCount(); ++row) {
        codes.push_back(LowByte(m_list.item(row, 0)->data(Qt::UserRole).toInt()));
    }
    return codes;
}

QString ColourCodeList::ColourText(const std::vector<std::uint8_t>& codes) {
    QStringList texts;
    for (const std::uint8_t code : codes) {
        texts.push_back(QString::number(code));
    }
    return texts.join(u',');
}

}  // namespace velmar
