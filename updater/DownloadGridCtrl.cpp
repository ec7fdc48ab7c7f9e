/*
 * Shows download records as table rows. CreateDownloadRow fills a new row with items and ties it
 * to its record by address; UpdateDownloadRow finds the row again by that address and lets
 * refreshRow write the texts that FormatDownloadRow makes. The records stay with the caller and
 * must keep their addresses while updates are expected. Column numbers are fixed here, so
 * captions, widths and the writes in refreshRow have to change together.
 */
#include "updater/DownloadGridCtrl.h"

#include "language/LanguageHelper.h"
#include "settings/controls/PropertyItems.h"
#include "updater/DownloadFormat.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QUrl>

namespace zdupdate {
namespace {

constexpr int kColumns = 10;
constexpr int kProgressColumn = 9;
// The role under which the item in column 0 keeps the address of its record.
constexpr int kRecordRole = Qt::UserRole + 1;

QTableWidgetItem* readOnlyItem(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    // Enabled and nothing else: the cell is drawn normally but can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The cell must already hold an item, since item() gives null for an empty one; CreateDownloadRow
// therefore fills every column.
void setText(QTableWidget& grid, int row, int column, const QString& text) {
    grid.item(row, column)->setText(text);
}

}  // namespace

DownloadGridCtrl::DownloadGridCtrl(QWidget* parent) : prefsmith::CustomGrid(0, kColumns, parent) {
    const char16_t* captions[kColumns] = {u"#",
                                          u"File Name",
                                          u"File Size",
                                          u"Download Bytes",
                                          u"Download Status",
                                          u"Current Speed",
                                          u"Average Speed",
                                          u"Rest Time",
                                          u"Used Time",
                                          u"Download Progress"};
    const int widths[kColumns] = {10, 80, 80, 80, 120, 40, 40, 40, 40, 120};
    QStringList labels;
    for (int column = 0; column < kColumns; ++column) {
        const QString caption = QString::fromUtf16(captions[column]);
        labels.append(column == 0 ? caption : CLanguageHelper::GetLangString(caption));
        // Starting widths; resizeEvent replaces them for the columns before the progress bar.
        setColumnWidth(column, widths[column]);
    }
    setHorizontalHeaderLabels(labels);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->setStretchLastSection(true);  // the progress bar takes the rest
}

int DownloadGridCtrl::CreateDownloadRow(const DownloadFileInfo& rec) {
    const int row = rowCount();
    insertRow(row);
    QTableWidgetItem* number = readOnlyItem(QString::number(row + 1));
    number->setBackground(QColor(255, 255, 128));
    number->setForeground(QColor(255, 0, 0));
    // Stores the address and no copy. A record that moves, say in a vector that grows, would no
    // longer be found by UpdateDownloadRow.
    number->setData(kRecordRole, QVariant::fromValue(static_cast<const void*>(&rec)));
    setItem(row, 0, number);
    // The version list has no name of its own: it shows its file's.
    setItem(row, 1, readOnlyItem(rec.name.isEmpty() ? QUrl(rec.strUrl).fileName() : rec.name));
    for (int column = 2; column < kProgressColumn; ++column) {
        setItem(row, column, readOnlyItem());
    }
    // The status shows at once; sizes, speeds and times stay blank until the first update.
    setText(*this, row, 4, CLanguageHelper::GetLangString(rec.strStatus));
    auto* progress = new prefsmith::ProgressItem(0, 100);
    progress->setFlags(Qt::ItemIsEnabled);
    setItem(row, kProgressColumn, progress);
    return row;
}

void DownloadGridCtrl::UpdateDownloadRow(const DownloadFileInfo& rec) {
    // Goes through all rows without stopping at a match. A record that has no row changes nothing.
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, 0)->data(kRecordRole).value<const void*>() == &rec) {
            refreshRow(row, rec);
        }
    }
}

void DownloadGridCtrl::refreshRow(int row, const DownloadFileInfo& rec) {
    const DownloadRowTexts texts = FormatDownloadRow(rec);
    // With no total known the text is the word "Unknown", which needs translating; a formatted
    // size is shown as it is.
    setText(*this, row, 2,
            rec.dwTotal == 0 ? CLanguageHelper::GetLangString(texts.size) : texts.size);
    setText(*this, row, 3, texts.done);
    setText(*this, row, 4, CLanguageHelper::GetLangString(texts.status));
    if (texts.currentSpeed) {
        setText(*this, row, 5, *texts.currentSpeed);
    }
    if (texts.averageSpeed) {
        setText(*this, row, 6, *texts.averageSpeed);
    }
    setText(*this, row, 7, texts.restTime);
    setText(*this, row, 8, texts.usedTime);
    if (texts.progress) {
        // Sets the item's value and not a text, within the 0 to 100 range given at creation.
        item(row, kProgressColumn)->setData(Qt::EditRole, *texts.progress);
    }
}

void DownloadGridCtrl::resizeEvent(QResizeEvent* event) {
    prefsmith::CustomGrid::resizeEvent(event);
    const int cx = viewport()->width();
    // Shares of the width, but never narrower than the column's caption.
    const int shares[kProgressColumn] = {24, 6, 12, 12, 12, 12, 12, 12, 12};
    // The numbers are divisors: a viewport of 1200 gives 50, 200 and seven times 100 pixels, 950
    // together, and the stretched last column gets the remaining 250. Wide captions can raise a
    // column above its share.
    for (int column = 0; column < kProgressColumn; ++column) {
        const int caption =
            fontMetrics().horizontalAdvance(horizontalHeaderItem(column)->text()) + 12;
        setColumnWidth(column, std::max(cx / shares[column], caption));
    }
}

}  // namespace zdupdate
