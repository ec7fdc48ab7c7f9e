/*
 * Builds a two-column list, fills it line by line and turns a double click into a message to a
 * page. The row number travels as data on the first column's item: appending stores it there and
 * the double click reads it back, so the text shown under "#" may differ from it.
 */
#include "flatmachine/cntview/tools/RowList.h"

#include "flatmachine/cntview/ActionView.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/controls/CustomList.h"

#include <QHeaderView>

namespace velmar {
namespace {

constexpr int kNumberColumnWidth = 60;
constexpr int kTextColumnWidth = 110;

}  // namespace

prefsmith::CustomList* CreateRowList(const QString& second, QWidget* parent) {
    auto* list = new prefsmith::CustomList(0, 2, parent);
    list->setHorizontalHeaderLabels({u"#"_qs, CLanguageHelper::GetLangString(second)});
    list->setShowGrid(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->setColumnWidth(0, kNumberColumnWidth);
    list->setColumnWidth(1, kTextColumnWidth);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

void AppendRowLine(prefsmith::CustomList& list, const QString& second, int rowNumber,
                   const QString& first) {
    // The count before the insertion is the index of the new last line, so the first line gets
    // index 0 and shows "1".
    const int line = list.rowCount();
    list.insertRow(line);
    auto* number = new QTableWidgetItem(first.isEmpty() ? QString::number(line + 1) : first);
    number->setData(Qt::UserRole, rowNumber);
    list.setItem(line, 0, number);
    list.setItem(line, 1, new QTableWidgetItem(second));
}

void GoToRowOnDoubleClick(prefsmith::CustomList& list, QWidget* page) {
    // The list is also the connection's context, so the handler goes away with it. `page` is kept
    // as a plain pointer and has to live as long as the list can be clicked.
    QObject::connect(&list, &QTableWidget::cellDoubleClicked, &list, [&list, page](int line, int) {
        const QTableWidgetItem* number = list.item(line, 0);
        const int row = number == nullptr ? 0 : number->data(Qt::UserRole).toInt();
        if (row > 0 && page != nullptr) {
            platform::sendWindowMessage(page, CActionView::WM_GO_TO_ROW,
                                        static_cast<std::uintptr_t>(row), 0, &list);
        }
    });
}

}  // namespace velmar
