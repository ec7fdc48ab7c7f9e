/*
 * Keeps a list of colour codes as table rows and converts it from and to comma-joined text. Load
 * and AskAndAdd both add rows through Append, which stores the shown text and the number side by
 * side. Codes reads back the numbers, not the texts, and Joined turns such codes into text that
 * Load can read again. Load keeps duplicates, while AskAndAdd leaves out a code already listed.
 */
#include "flatmachine/controls/ColourCodeList.h"

#include "language/LanguageHelper.h"
#include "settings/calculators/CalculatorDlg.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>

namespace velmar {
namespace {

constexpr int kLastCode = 255;

// The whole number at the start of `text`, as a C library reads it: spaces
// skipped, a sign, then digits; 0 without any. Beyond an int it stays at the
// int's limit.
int LeadingInt(QStringView text) {
    // One more than the largest int, so that a negative number can still reach the smallest int,
    // -2147483648.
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
        // Capped at every digit, so that a long run of digits cannot overflow the 64-bit value.
        value = std::min<std::int64_t>(value * 10 + (text[at].unicode() - u'0'), kBeyondInt);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::uint8_t CodeByte(int code) {
    // Codes outside 0 to 255 wrap: 300 becomes 44 and -1 becomes 255.
    return static_cast<std::uint8_t>(code & 0xFF);
}

}  // namespace

ColourCodeList::ColourCodeList(const QString& header, QWidget* parent)
    : prefsmith::CustomList(0, 1, parent) {
    setHorizontalHeaderLabels({CLanguageHelper::GetLangString(header)});
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
}

void ColourCodeList::Load(const QString& text) {
    // The added comma ends the last piece. Empty text becomes a lone comma at position 0, which
    // stops the loop at once.
    const QString pieces = text + u',';
    qsizetype position = 0;
    for (;;) {
        const qsizetype comma = pieces.indexOf(u',', position);
        if (comma <= 0) {
            break;
        }
        const QString piece = pieces.mid(position, comma - position);
        // An empty piece ends the reading, so "1,,2" lists just 1. A piece such as "5x" is shown
        // as it stands and stored as 5.
        if (piece.isEmpty()) {
            break;
        }
        position = comma + 1;
        Append(LeadingInt(piece), piece);
    }
}

void ColourCodeList::Append(int colour, const QString& text) {
    const int row = rowCount();
    insertRow(row);
    auto* entry = new QTableWidgetItem(text);
    entry->setData(Qt::UserRole, colour);
    // The table owns the entry from here on. Every row gets one, which Codes relies on when it
    // reads the items without a null check.
    setItem(row, 0, entry);
}

void ColourCodeList::AskAndAdd(const QString& title, int minimum) {
    int colour = 0;
    if (!prefsmith::DoCalculator(title, minimum, kLastCode, &colour, false)) {
        return;
    }
    const std::vector<std::uint8_t> listed = Codes();
    // Compared with the low bytes: a loaded 300 counts as 44, so asking for 44 then adds nothing.
    if (std::find(listed.begin(), listed.end(), colour) == listed.end()) {
        Append(colour, QString::number(colour));
    }
}

void ColourCodeList::DeleteSelected() {
    // The row numbers are copied first, because removing rows changes the selection they come
    // from.
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // From the highest down, so that each removal leaves the others in place.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        removeRow(row);
    }
}

std::vector<std::uint8_t> ColourCodeList::Codes() const {
    std::vector<std::uint8_t> codes;
    for (int row = 0; row < rowCount(); ++row) {
        codes.push_back(CodeByte(item(row, 0)->data(Qt::UserRole).toInt()));
    }
    return codes;
}

// No codes give an empty text, which Load turns back into no rows.
QString ColourCodeList::Joined(const std::vector<std::uint8_t>& codes) {
    QStringList texts;
    for (const std::uint8_t code : codes) {
        texts.push_back(QString::number(code));
    }
    return texts.join(u',');
}

}  // namespace velmar
