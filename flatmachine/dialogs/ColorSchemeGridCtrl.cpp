/*
 * Shows one row for each colour item: its number, a colour cell with a chooser button, and a check
 * box for the White flag. The constructor copies the values out of the items; from then on the
 * cells are the store that Entry() reads and SetEntry() overwrites. Nothing is written back to the
 * items.
 */
#include "flatmachine/dialogs/ColorSchemeGridCtrl.h"

#include "language/LanguageHelper.h"
#include "settings/controls/ChooserEdit.h"
#include "settings/controls/ColorRef.h"
#include "settings/controls/PropertyItems.h"

#include <QHeaderView>
#include <QLineEdit>

#include <array>

namespace velmar {
namespace {

// Both arrays go by column position and have to stay in step.
constexpr std::array<const char16_t*, 3> kTitles = {u"Color No", u"Color", u"White"};
constexpr std::array<int, 3> kWidths = {100, 120, 100};

// A colour cell whose editor is its button alone, beside the swatch.
class SchemeColourItem final : public prefsmith::ColourItem {
public:
    using prefsmith::ColourItem::ColourItem;

    QWidget* createEditor(QWidget* parent) override {
        auto* editor =
            static_cast<prefsmith::ChooserEdit*>(prefsmith::ColourItem::createEditor(parent));
        editor->line().hide();  // a colour has no text to show
        return editor;
    }

    QRect editorRect(const QRect& cell) const override {
        constexpr int kSwatchWidth = 28;
        // Keeps the left 28 pixels free for the swatch: a 120 pixel cell leaves 92 for the button.
        return cell.adjusted(kSwatchWidth, 0, 0, 0);
    }
};

}  // namespace

CColorSchemeGridCtrl::CColorSchemeGridCtrl(const stitchbed::ColorItemMap& items, QWidget* parent)
    : prefsmith::CustomGrid(0, static_cast<int>(kTitles.size()), parent) {
    QStringList titles;
    for (std::size_t column = 0; column < kTitles.size(); ++column) {
        titles << CLanguageHelper::GetLangString(QString::fromUtf16(kTitles.at(column)));
        setColumnWidth(static_cast<int>(column), kWidths.at(column));
    }
    setHorizontalHeaderLabels(titles);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    const QString custom = CLanguageHelper::GetLangString(u"Custom..."_qs);
    for (const auto& [number, item] : items) {
        const int row = rowCount();
        insertRow(row);
        auto* numberItem = new QTableWidgetItem(QString::number(number));
        // Without flags the number cannot be selected or edited, so ColorNumber() can read it back
        // from the text.
        numberItem->setFlags(Qt::NoItemFlags);
        setItem(row, kNumber, numberItem);
        auto* colour = new SchemeColourItem(prefsmith::fromQColor(QColor::fromRgb(item->clrValue)));
        colour->setButtonText(custom);
        setItem(row, kColor, colour);
        auto* white = new QTableWidgetItem;
        // Leaving out the editable flag means only the check box responds, not a text editor.
        white->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        white->setCheckState(item->byFore != 0 ? Qt::Checked : Qt::Unchecked);
        setItem(row, kWhite, white);
    }
}

int CColorSchemeGridCtrl::ColorNumber(int row) const {
    return item(row, kNumber)->text().toInt();
}

SchemeEntry CColorSchemeGridCtrl::Entry(int row) const {
    // The cast holds because the constructor puts a SchemeColourItem into this column of each row.
    return {.colour = static_cast<const prefsmith::ColourItem*>(item(row, kColor))->colour(),
            .white = item(row, kWhite)->checkState() == Qt::Checked};
}

void CColorSchemeGridCtrl::SetEntry(int row, const SchemeEntry& entry) {
    // Drops the top byte, which is not part of the colour: a file value of -1 arrives as
    // 0xFFFFFFFF and is shown as 0xFFFFFF, white.
    item(row, kColor)->setData(Qt::EditRole, entry.colour & 0xFFFFFFu);
    item(row, kWhite)->setCheckState(entry.white ? Qt::Checked : Qt::Unchecked);
}

}  // namespace velmar
