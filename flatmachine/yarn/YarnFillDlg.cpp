/*
 * Edits a yarn fill plan in a grid and, on OK, leaves it as a table ready for expansion, with the
 * start row beside it. The grid corrects an edited cell and then calls back into the dialog, which
 * recomputes the height from the cells. A flag in the grid marks its own cell writes, so that they
 * are not taken for edits; code that replaces the rows must therefore refresh the height itself.
 * Saving, closing and the default file all go through GridPlan, which commits an open editor and
 * arms the records, while loading goes through ShowPlan.
 */
#include "flatmachine/yarn/YarnFillDlg.h"

#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"
#include "platform/folders/FolderRules.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/controls/PropertyItems.h"
#include "settings/groups/MainSettings.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <array>
#include <variant>

namespace velmar {
namespace {

const prefsmith::SchemeFileKind kYfcFiles{.filterName = u"Yarn Fill Colors Files"_qs,
                                          .extension = u"YFC"_qs,
                                          .folderKey = prefsmith::SchemeFileKind::kNoFolderKey};
// A plan of a million records; no design has as many rows.
constexpr qint64 kLargestYfcFile = 32 << 20;
constexpr std::array kFillColumnWidths{40, 72, 60, 60, 80, 60, 60, 60};
constexpr int kAppendedFillRows = 4;
const QColor kNumberBack(255, 255, 128);

tagYarnFillData EmptyRecord() {
    return {.times = 1, .cycle1 = 1, .cycle2 = 1};
}

int IntCell(const QTableWidgetItem& cell) {
    return static_cast<int>(cell.data(Qt::EditRole).toDouble());
}

QPushButton* NewButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(Translated(text), parent);
    // In a dialog a push button is auto-default, so Enter would press it once it has focus;
    // without this the key stays with OK.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CYarnFillGridCtrl::CYarnFillGridCtrl(std::function<void()> changed, QWidget* parent)
    : prefsmith::CustomGrid(0, kFillColumnWidths.size(), parent), m_changed(std::move(changed)) {
    CWorkParamGridCtrl::SetColumns(
        *this,
        {Translated(u"#"_qs), Translated(u"Revolution"_qs), Translated(u"Yarn 1"_qs),
         Translated(u"Yarn 2"_qs), Translated(u"Wild Yarn"_qs), Translated(u"Times"_qs),
         Translated(u"Cycle 1"_qs), Translated(u"Cycle 2"_qs)},
        kFillColumnWidths);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    SetRecords(YarnFillTable(kFirstRows, EmptyRecord()));
    // Connected after the first rows are in. The dialog's callback uses m_grid and m_height, which
    // are not yet set while this constructor runs, so no change may be reported from here.
    connect(this, &QTableWidget::itemChanged, this, &CYarnFillGridCtrl::OnItemChanged);
}

// Each row must have its cells before this runs, since item() gives null for a cell that was not
// set; hence an inserted row goes through FillRow at once.
YarnFillTable CYarnFillGridCtrl::Records() const {
    YarnFillTable records;
    for (int row = 0; row < rowCount(); ++row) {
        records.push_back({.revolution = item(row, Revolution)->data(Qt::EditRole).toDouble(),
                           .yarn1 = IntCell(*item(row, Yarn1)),
                           .yarn2 = IntCell(*item(row, Yarn2)),
                           .wildYarn = IntCell(*item(row, WildYarn)),
                           .times = IntCell(*item(row, Times)),
                           .cycle1 = IntCell(*item(row, Cycle1)),
                           .cycle2 = IntCell(*item(row, Cycle2))});
    }
    return records;
}

void CYarnFillGridCtrl::SetRecords(const YarnFillTable& records) {
    m_filling = true;
    setRowCount(0);
    setRowCount(static_cast<int>(records.size()));
    for (int row = 0; row < rowCount(); ++row) {
        FillRow(row, records[static_cast<std::size_t>(row)]);
    }
    Renumber();
    m_filling = false;
}

// The array follows the column order from Revolution on, so Times, column 5, takes values[4]. Once
// the change signal is connected, the caller must have m_filling set, or each new cell would count
// as an edit; the number cell is left to Renumber.
void CYarnFillGridCtrl::FillRow(int row, const tagYarnFillData& record) {
    const std::array<double, 7> values{record.revolution,
                                       static_cast<double>(record.yarn1),
                                       static_cast<double>(record.yarn2),
                                       static_cast<double>(record.wildYarn),
                                       static_cast<double>(record.times),
                                       static_cast<double>(record.cycle1),
                                       static_cast<double>(record.cycle2)};
    for (int column = Revolution; column <= Cycle2; ++column) {
        auto* cell = new prefsmith::NumericItem(column == Revolution ? 1 : 0, false);
        cell->setData(Qt::EditRole, values[static_cast<std::size_t>(column - Revolution)]);
        setItem(row, column, cell);
    }
}

void CYarnFillGridCtrl::Renumber() {
    // Called both with the flag up, from InsertRow, and down, from DeleteRows, so the earlier
    // value is put back rather than false.
    const bool filling = std::exchange(m_filling, true);
    for (int row = 0; row < rowCount(); ++row) {
        CWorkParamGridCtrl::SetFixedItem(*this, row, Number, row + 1);
        item(row, Number)->setBackground(kNumberBack);
        item(row, Number)->setForeground(Qt::red);
    }
    m_filling = filling;
}

void CYarnFillGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (m_filling) {
        return;
    }
    // The setData calls below can emit itemChanged again; the flag stops that second call at the
    // top.
    m_filling = true;
    const double value = cell->data(Qt::EditRole).toDouble();
    switch (cell->column()) {
        case Revolution:
            // 2.7 becomes 2, while 2.5 stays.
            cell->setData(Qt::EditRole, WholeOrHalfRevolution(value));
            break;
        case Yarn1:
        case Yarn2:
        case WildYarn:
            // The value stays if its carrier number is at most 8, and becomes 0 otherwise.
            cell->setData(Qt::EditRole, FillCarrier(static_cast<int>(value)));
            break;
        case Times:
        case Cycle1:
        case Cycle2:
            if (value == 0) {
                cell->setData(Qt::EditRole, 1);
            }
            break;
        default:
            break;
    }
    m_filling = false;
    m_changed();
}

void CYarnFillGridCtrl::InsertRow() {
    const int current = currentRow();
    if (current < 0) {
        return;
    }
    m_filling = true;
    // The new row takes the current row's place and pushes it down by one, so selecting current +
    // 1 stays on the record the user was at.
    insertRow(current);
    FillRow(current, EmptyRecord());
    Renumber();
    m_filling = false;
    selectRow(current + 1);
}

void CYarnFillGridCtrl::DeleteRows() {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row())) {
            rows.append(index.row());
        }
    }
    if (rows.isEmpty()) {
        return;
    }
    // Removing a row shifts those below it up: for rows 2 and 5, taking 5 first leaves 2 valid,
    // while taking 2 first would make 5 mean another record.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        removeRow(row);
    }
    Renumber();
    m_changed();
}

void CYarnFillGridCtrl::AppendRows() {
    m_filling = true;
    for (int added = 0; added < kAppendedFillRows; ++added) {
        const int row = rowCount();
        insertRow(row);
        FillRow(row, EmptyRecord());
    }
    Renumber();
    m_filling = false;
}

void CYarnFillGridCtrl::ClearRows() {
    if (!prefsmith::MessageOkCancel(u"Are you sure to clear?"_qs, this)) {
        return;
    }
    SetRecords(YarnFillTable(static_cast<std::size_t>(rowCount()), EmptyRecord()));
    m_changed();
}

void CYarnFillGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(Translated(u"Insert"_qs), this, &CYarnFillGridCtrl::InsertRow);
    menu.addAction(Translated(u"Delete"_qs), this, &CYarnFillGridCtrl::DeleteRows);
    menu.addAction(Translated(u"Append"_qs), this, &CYarnFillGridCtrl::AppendRows);
    menu.addSeparator();
    menu.addAction(Translated(u"Clear"_qs), this, &CYarnFillGridCtrl::ClearRows);
    menu.exec(event->globalPos());
}

CYarnFillDlg::CYarnFillDlg(QWidget* parent)
    : QDialog(parent),
      m_grid(new CYarnFillGridCtrl([this] { Refresh(); }, this)),
      m_startEdit(new QLineEdit(u"0"_qs, this)),
      m_height(new QLabel(u"0"_qs, this)) {
    m_title = Translated(u"Yarn Fill Colors"_qs);
    setWindowTitle(m_title);
    // The bounds keep the number within int, so toInt in GridPlan can read it; an empty field
    // gives 0.
    m_startEdit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_startEdit));
    m_startEdit->setFixedWidth(60);
    QPalette red = m_height->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_height->setPalette(red);

    auto* ok = new QPushButton(Translated(u"OK"_qs), this);
    ok->setDefault(true);
    auto* cancel = NewButton(u"Cancel"_qs, this);
    auto* save = NewButton(u"Save"_qs, this);
    auto* load = NewButton(u"Load"_qs, this);
    connect(ok, &QPushButton::clicked, this, &CYarnFillDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CYarnFillDlg::reject);
    connect(save, &QPushButton::clicked, this, &CYarnFillDlg::OnSave);
    connect(load, &QPushButton::clicked, this, &CYarnFillDlg::OnLoad);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Translated(u"Start Row"_qs), this), 0, 0);
    layout->addWidget(m_startEdit, 0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(new QLabel(Translated(u"Height"_qs), this), 0, 3);
    layout->addWidget(m_height, 0, 4);
    layout->addWidget(m_grid, 1, 0, 1, 7);
    layout->addWidget(load, 2, 0);
    layout->addWidget(save, 2, 1);
    layout->addWidget(ok, 2, 5);
    layout->addWidget(cancel, 2, 6);
    resize(560, 440);

    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(DefaultPlanPath(), kLargestYfcFile);
    // A default plan that is missing, too large or not readable as a plan is passed over without a
    // message, and the grid keeps its 12 empty rows.
    if (const auto* bytes = std::get_if<QByteArray>(&file)) {
        if (const std::optional<YarnFillPlan> plan = ReadYfcFile(*bytes)) {
            ShowPlan(*plan);
        }
    }
    Refresh();
}

QString CYarnFillDlg::DefaultPlanPath() {
    QString folder;
    GetMainStringParameters(MainTempPath, folder);
    if (folder.isEmpty()) {
        folder = platform::userDataFolder();
    }
    return platform::withSeparator(folder) + u"DEFAULT.YFC"_qs;
}

YarnFillPlan CYarnFillDlg::GridPlan() {
    m_grid->commitPendingEdit();
    m_startRow = m_startEdit->text().toInt();
    YarnFillPlan plan{.startRow = m_startRow, .records = m_grid->Records()};
    for (tagYarnFillData& record : plan.records) {
        record = ArmedRecord(record);
    }
    return plan;
}

void CYarnFillDlg::ShowPlan(const YarnFillPlan& plan) {
    // A plan without records changes the start row alone, so the grid is not left without rows.
    if (!plan.records.empty()) {
        m_grid->SetRecords(plan.records);
    }
    m_startEdit->setText(QString::number(plan.startRow));
}

// Arms copies, so the cells are unchanged, and times or a cycle below 1 counts as 1. Revolution
// 2.5 with times 2, cycle 1 of 3 and cycle 2 of 1 gives 2.5 * 2 * 2 * 3 * 1 = 30 rows.
void CYarnFillDlg::Refresh() {
    YarnFillTable table = m_grid->Records();
    for (tagYarnFillData& record : table) {
        record = ArmedRecord(record);
    }
    m_height->setText(QString::number(YarnFillHeight(table)));
}

void CYarnFillDlg::KeepDefaultPlan() {
    prefsmith::WriteUnaskedFile(DefaultPlanPath(), YfcFileBytes(GridPlan()));
}

void CYarnFillDlg::accept() {
    KeepDefaultPlan();
    m_table = GridPlan().records;
    // Goes into the table alone; the default file holds just the grid's records. Expand repeats a
    // group only on meeting a later record with other cycles: a last record with cycle 1 of 3 is
    // written once, then this one, with cycle 1 of 1, sends the walk back to the start until three
    // passes are done.
    m_table.push_back(YarnFillEndRecord());
    QDialog::accept();
}

void CYarnFillDlg::reject() {
    KeepDefaultPlan();
    QDialog::reject();
}

void CYarnFillDlg::OnSave() {
    m_grid->commitPendingEdit();
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kYfcFiles, m_filePath);
    if (!path.isEmpty()) {
        SavePlan(path);
    }
}

bool CYarnFillDlg::SavePlan(const QString& path) {
    if (!prefsmith::WriteFileOrTell(path, YfcFileBytes(GridPlan()))) {
        return false;
    }
    setWindowTitle(m_title + u" - "_qs + path);
    return true;
}

void CYarnFillDlg::OnLoad() {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kYfcFiles, m_filePath);
    if (!path.isEmpty()) {
        LoadPlan(path);
    }
}

bool CYarnFillDlg::LoadPlan(const QString& path) {
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestYfcFile);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&file)) {
        // An oversized file gets the same text as one that is no plan; the other faults are
        // reported as a file that can not be opened.
        prefsmith::Message(*fault == platform::RegularFileFault::TooLarge
                               ? u"file error"_qs
                               : u"can not open file"_qs);
        return false;
    }
    // Parsed in full before the grid is touched, so a file that fails leaves the rows and the
    // start row as they were.
    const std::optional<YarnFillPlan> plan = ReadYfcFile(std::get<QByteArray>(file));
    if (!plan) {
        prefsmith::Message(u"file error"_qs);
        return false;
    }
    ShowPlan(*plan);
    Refresh();
    setWindowTitle(m_title + u" - "_qs + path);
    return true;
}

}  // namespace velmar
