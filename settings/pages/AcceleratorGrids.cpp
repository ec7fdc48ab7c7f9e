/*
 * Shows shortcut keys in two tables, one for drawing tools and one for the commands of a machine
 * menu, and writes them back through CLanguageHelper. Filling reads each command's stored key into
 * a row. An edit travels from KeyDelegate to OnItemChanged, where the grid's accepted() normalises
 * or refuses it and heldElsewhere() looks for a duplicate, and an accepted key is announced to the
 * parent. Edits stay in the cells until SaveActionKeys or SaveMenuKeys replaces the stored keys,
 * so a refill before saving discards them.
 */
#include "settings/pages/AcceleratorGrids.h"

#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace prefsmith {

namespace {

// Shortcut-table flag pairs: virtual key without modifier, and with Ctrl.
constexpr long kPlainKeyMask = 3;
constexpr long kCtrlKeyMask = 9;
// The virtual key of F1 is one above this.
constexpr long kFunctionKeyBase = 111;
constexpr int kFunctionKeys = 12;
// Marks the data slot on a row's name cell in which the machine grid keeps the command; AddMenuRow
// writes it and SaveMenuKeys reads it.
constexpr int kCommandRole = Qt::UserRole;

QStringList letterKeys() {
    // The leading empty entry lets the user choose no key at all.
    QStringList keys{QString()};
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        keys.append(QString(QChar(letter)));
    }
    return keys;
}

// Serves both as the drop-down list and as the rule in the machine grid's accepted(), so the two
// cannot drift apart. The empty entry comes first, and accepted() relies on that position.
QStringList functionKeys() {
    QStringList keys{QString()};
    for (int number = 1; number <= kFunctionKeys; ++number) {
        keys.append(u"F%1"_qs.arg(number));
    }
    return keys;
}

// The key column's editor: the grid's keys to choose from, or typed. What is
// chosen goes through the grid's rule.
class KeyDelegate : public QStyledItemDelegate {
public:
    // The grid is passed on as QObject parent and so deletes the delegate;
    // setItemDelegateForColumn does not take ownership.
    KeyDelegate(AcceleratorGrid& grid, QStringList keys)
        : QStyledItemDelegate(&grid), m_grid(grid), m_keys(std::move(keys)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        // Typed text need not be in the list, so it is the grid's rule in OnItemChanged that keeps
        // unsuitable keys out.
        combo->setEditable(true);
        combo->addItems(m_keys);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    // Leaves the model argument unused and hands the text to the grid, which writes the cell
    // itself. Setting the model here would bypass the rule and the duplicate check.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        m_grid.OnItemChanged(index.row(), static_cast<QComboBox*>(editor)->currentText());
    }

private:
    AcceleratorGrid& m_grid;
    QStringList m_keys;
};

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without flags the cell can be neither edited nor selected, which leaves the key column as
    // the only one open to the user.
    item->setFlags(Qt::NoItemFlags);
    return item;
}

// Each column is at least as wide as its title needs.
void setColumns(QTableWidget& grid, std::initializer_list<std::pair<QString, int>> columns) {
    grid.setColumnCount(static_cast<int>(columns.size()));
    int column = 0;
    for (const auto& [title, width] : columns) {
        // The title must be in place before the width is set, because sectionSizeHint() measures
        // the translated text.
        grid.setHorizontalHeaderItem(column,
                                     new QTableWidgetItem(CLanguageHelper::GetLangString(title)));
        grid.setColumnWidth(column,
                            std::max(width, grid.horizontalHeader()->sectionSizeHint(column)));
        ++column;
    }
}

}  // namespace

AcceleratorGrid::AcceleratorGrid(QWidget* parent, int keyColumn, const QStringList& keys)
    : QTableWidget(parent), m_keyColumn(keyColumn) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows must keep the order they were added in: SaveActionKeys pairs row n with entry n of the
    // tool table, so sorting would give keys to the wrong tools.
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setItemDelegateForColumn(keyColumn, new KeyDelegate(*this, keys));
}

QString AcceleratorGrid::keyText(int row) const {
    const QTableWidgetItem* cell = item(row, m_keyColumn);
    return cell == nullptr ? QString() : cell->text();
}

// In the letter grid, "q" becomes "Q" and is reported to the parent; "ab" empties the cell without
// a word; a "Q" that another row holds brings up the message and also empties the cell. The key
// that stood there before is not restored in either refusal.
void AcceleratorGrid::OnItemChanged(int row, const QString& value) {
    QTableWidgetItem* cell = item(row, m_keyColumn);
    if (cell == nullptr) {
        return;
    }
    const std::optional<QString> key = accepted(value);
    cell->setText(key.value_or(QString()));
    if (!key) {
        return;
    }
    // The new text is already in the cell by now, which does no harm because the search leaves out
    // the row itself.
    if (heldElsewhere(row, *key)) {
        Message(u"Accelerator Key Already Exist"_qs);
        cell->setText(QString());
        return;
    }
    platform::sendWindowMessage(parentWidget(), WM_ACCEL_KEY_CHANGED, 0, 0, this);
}

bool AcceleratorGrid::heldElsewhere(int row, const QString& key) const {
    // Several rows may be without a key, so an empty text is never a duplicate.
    if (key.isEmpty()) {
        return false;
    }
    for (int other = 0; other < rowCount(); ++other) {
        // Case is ignored because filling puts stored keys into the cells as they come, without
        // passing them through accepted().
        if (other != row && keyText(other).compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// A name longer than its column's width widens the column rather than being
// cut, and the grid asks for the room of all its columns, so that no title
// or name is cut or scrolled away.
void AcceleratorGrid::fitNames() {
    // Taking the larger of the two means the name column only ever grows, also when the grid is
    // filled again.
    setColumnWidth(0, std::max(columnWidth(0), sizeHintForColumn(0)));
    int columns = 0;
    for (int column = 0; column < columnCount(); ++column) {
        columns += columnWidth(column);
    }
    // Beyond the columns, room is needed for the frame on both sides and for a vertical scroll
    // bar, which would otherwise cover part of the last column.
    setMinimumWidth(columns + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

int AcceleratorGrid::addRow(const QStringList& texts, const QString& key) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < texts.size(); ++column) {
        setItem(row, column, readOnlyItem(texts[column]));
    }
    // The texts fill the columns from 0, so their number has to equal the key column: one text
    // with key column 1, two with key column 2. This item keeps its default flags and stays
    // editable.
    setItem(row, m_keyColumn, new QTableWidgetItem(key));
    return row;
}

CAcceleratorGridCtrl::CAcceleratorGridCtrl(const SketchkitsInfoTag* tools, int count,
                                           QWidget* parent)
    : AcceleratorGrid(parent, 1, letterKeys()),
      m_tools(tools),
      m_count(tools == nullptr ? 0 : count) {
    setColumns(*this, {{u"Draw Action"_qs, 90}, {u"Accelerator Key"_qs, 50}});
    FillActionKeys();
}

void CAcceleratorGridCtrl::FillActionKeys() {
    // Old rows go first, since addRow appends and a second fill would otherwise double the list.
    setRowCount(0);
    for (int index = 0; index < m_count; ++index) {
        const SketchkitsInfoTag& tool = m_tools[index];
        QString key;
        CLanguageHelper::GetAcceleratorKey(tool.command, key, 0);
        AddActionRow(CLanguageHelper::GetLangString(tool.name), key);
    }
    fitNames();
}

int CAcceleratorGridCtrl::AddActionRow(const QString& name, const QString& key) {
    return addRow({name}, key);
}

// One letter, upper case; anything longer clears the cell.
std::optional<QString> CAcceleratorGridCtrl::accepted(const QString& value) const {
    if (value.size() > 1) {
        return std::nullopt;
    }
    // An empty value passes as an accepted key, so taking a letter away is reported to the parent
    // like any other change.
    return value.toUpper();
}

void CAcceleratorGridCtrl::SaveActionKeys() {
    CLanguageHelper::DelAcceleratorKey(0);
    // Both limits matter: a row beyond the table has no command to save under, and a table entry
    // beyond the rows has no key cell.
    for (int index = 0; index < m_count && index < rowCount(); ++index) {
        const long command = m_tools[index].command;
        const QString key = keyText(index);
        if (key.isEmpty()) {
            CLanguageHelper::DelAcceleratorKey(command, 0);
        } else if (key.size() == 1) {
            // For A to Z the upper-case character code is also the Windows virtual-key code, 65
            // for A, so the upper-casing in accepted() matters here.
            CLanguageHelper::SetAcceleratorKey(key.at(0).unicode(), kPlainKeyMask, command, 0);
        }
    }
}

CAcceleratorMachineGridCtrl::CAcceleratorMachineGridCtrl(QMenu* menu, int machineKind,
                                                         QWidget* parent)
    : AcceleratorGrid(parent, 2, functionKeys()), m_menu(menu), m_machineKind(machineKind) {
    setColumns(*this,
               {{u"Machine Menu"_qs, 120}, {u"Control Key"_qs, 60}, {u"Accelerator Key"_qs, 60}});
    FillMenuKeys();
}

void CAcceleratorMachineGridCtrl::FillMenuKeys() {
    setRowCount(0);
    if (m_menu != nullptr) {
        addMenuRows(*m_menu);
    }
    fitNames();
}

// Depth first in menu order; separators and items without text give no row.
void CAcceleratorMachineGridCtrl::addMenuRows(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        // A submenu's own entry gives no row; its commands are listed in its place.
        if (action->menu() != nullptr) {
            addMenuRows(*action->menu());
            continue;
        }
        if (action->isSeparator() || action->text().isEmpty()) {
            continue;
        }
        // An action whose data holds no number yields command 0.
        const auto command = action->data().toUInt();
        QString key;
        CLanguageHelper::GetAcceleratorKey(command, key, static_cast<std::uint32_t>(m_machineKind));
        // Ctrl is fixed display text that matches kCtrlKeyMask, with which every key of this grid
        // is saved.
        AddMenuRow(CLanguageHelper::GetLangString(action->text()), u"Ctrl"_qs, key, command);
    }
}

// Each row keeps the command it was made from, so items that translate alike
// keep their own keys.
int CAcceleratorMachineGridCtrl::AddMenuRow(const QString& name, const QString& controlKey,
                                            const QString& key, std::uint32_t command) {
    const int row = addRow({name, controlKey}, key);
    item(row, 0)->setData(kCommandRole, command);
    return row;
}

// F1 to F12, upper case; anything else clears the cell.
std::optional<QString> CAcceleratorMachineGridCtrl::accepted(const QString& value) const {
    const QString key = value.toUpper();
    // mid(1) skips the empty first entry, so empty text is refused and the cell merely cleared.
    // "f5" is accepted as F5, while "F13" is not in the list.
    if (!functionKeys().mid(1).contains(key)) {
        return std::nullopt;
    }
    return key;
}

void CAcceleratorMachineGridCtrl::SaveMenuKeys() {
    CLanguageHelper::DelAcceleratorKey(m_machineKind);
    for (int row = 0; row < rowCount(); ++row) {
        // The command comes from the row itself rather than from the menu, so rows and menu
        // entries need not line up.
        const long command = item(row, 0)->data(kCommandRole).toInt();
        const QString key = keyText(row);
        if (key.isEmpty()) {
            CLanguageHelper::DelAcceleratorKey(command, m_machineKind);
        } else {
            // Dropping the F leaves the number: F5 gives 111 + 5 = 116 and F12 gives 123.
            CLanguageHelper::SetAcceleratorKey(kFunctionKeyBase + key.mid(1).toLong(), kCtrlKeyMask,
                                               command, m_machineKind);
        }
    }
}

}  // namespace prefsmith
