/*
 * Edits yarn pages through a table that holds the text of one page at a time, while m_pages holds
 * the data of them all. ShowPage copies the current page into the table and StorePage copies the
 * table back, so any step that leaves the page or uses its data must store first, and any step
 * that changes the data must show afterwards. exec prepares the table before the dialog runs;
 * import and export work on all pages at once.
 */
#include "flatmachine/yarn/YarnSetDlg.h"

#include "flatmachine/controls/TableCtrl.h"
#include "flatmachine/yarn/YarnArrows.h"
#include "flatmachine/yarn/YarnMaskCell.h"
#include "flatmachine/yarn/YnsFile.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <variant>

namespace velmar {
namespace {

const prefsmith::SchemeFileKind kYnsFiles{
    .filterName = u"Yarns Files"_qs, .extension = u"YNS"_qs, .folderKey = MainYnsPath};
// A file of the dialog's 32 pages takes 8200 bytes; one of 4096 pages is
// more than any machine has.
constexpr qint64 kLargestYnsFile = 1 << 20;
constexpr QSize kTableSize{450, 485};
constexpr int kTableRows = YarnSetPages::kTableRows;
// A character cell 24 pixels high.
constexpr int kCarrierFontPixels = 21;
const std::uint32_t kCarrierBackground = prefsmith::colorRef(0, 255, 255);
const std::uint32_t kCarrierText = prefsmith::colorRef(255, 0, 0);

QFont CarrierFont() {
    QFont font(u"Arial"_qs);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kCarrierFontPixels);
    font.setWeight(QFont::Normal);
    font.setItalic(true);
    return font;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and the focused one would then
// take Enter; switching this off leaves Enter to the default button, OK.
QPushButton* NewButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Creates the widgets and their connections only; the table gets its rows, columns and first page
// in OnInitDialog. The number of systems is taken from the settings here, so a later change of the
// setting does not reach an open dialog.
CYarnSetDlg::CYarnSetDlg(QWidget* parent)
    : QDialog(parent),
      m_pages(YarnSystemCount(GetVelmarParameters(VelmarSystem))),
      m_table(new CTableCtrl(this)),
      m_images(YarnArrowImages()),
      m_pageLabel(new QLabel(u"- 1 -"_qs, this)),
      m_next(NewButton(u"+"_qs, this)),
      m_prev(NewButton(u"--"_qs, this)),
      m_import(NewButton(u"Import"_qs, this)),
      m_export(NewButton(u"Export"_qs, this)),
      m_clear(NewButton(u"Clear"_qs, this)),
      m_ok(NewButton(u"OK"_qs, this)),
      m_cancel(NewButton(u"Cancel"_qs, this)) {
    setWindowTitle(u"Yarns Settings"_qs);
    m_table->setFixedSize(kTableSize);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(60);
    m_ok->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &CYarnSetDlg::OnNextPage);
    connect(m_prev, &QPushButton::clicked, this, &CYarnSetDlg::OnPrevPage);
    connect(m_clear, &QPushButton::clicked, this, &CYarnSetDlg::OnClear);
    connect(m_import, &QPushButton::clicked, this, &CYarnSetDlg::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CYarnSetDlg::OnExport);
    connect(m_ok, &QPushButton::clicked, this, &CYarnSetDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CYarnSetDlg::reject);

    auto* paging = new QHBoxLayout;
    paging->addWidget(m_prev);
    paging->addWidget(m_pageLabel);
    paging->addWidget(m_next);
    paging->addStretch(1);
    for (QPushButton* button : {m_import, m_export, m_clear}) {
        paging->addWidget(button);
    }
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(m_ok);
    closing->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(paging);
    layout->addWidget(m_table);
    layout->addLayout(closing);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Each run prepares the table anew and begins with Start, so the caller has to fill Pages() before
// calling this. Opening the dialog with show() or open() would skip the preparation.
int CYarnSetDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CYarnSetDlg::OnInitDialog() {
    const int systems = m_pages.SystemCount();
    m_table->ResetScrollBars();
    m_table->SetImageList(&m_images);
    m_table->SetRowCount(kTableRows);
    m_table->SetColumnCount(systems + 1);
    m_table->SetFixedRowCount(1);
    m_table->SetFixedColumnCount(1);
    m_table->SyncScrollPos(true, false);
    // Shares the width of four columns among the systems: columns of 100 pixels become 200 for two
    // systems and 133 for three, and stay 100 for four. The width is read before the loop changes
    // it, and the number of systems must not be 0.
    const int width = m_table->GetColumnWidth(systems) * 4 / systems;
    for (int column = 1; column <= systems; ++column) {
        m_table->SetColumnWidth(column, width);
    }
    // The cells must exist with their type and colours before ShowPage, which replaces nothing but
    // their text.
    FillTable();
    m_pages.Start();
    ShowPage();
    // The list type is spelled out because the dialog and the buttons have different pointer
    // types, from which none could be deduced.
    for (QWidget* window :
         std::initializer_list<QWidget*>{this, m_ok, m_cancel, m_export, m_import, m_clear}) {
        prefsmith::SetWindowCaption(window);
    }
}

void CYarnSetDlg::FillTable() {
    const int systems = m_pages.SystemCount();
    const QFont font = CarrierFont();
    for (int column = 1; column <= systems; ++column) {
        tagTableItem heading{.row = 0,
                             .column = column,
                             .mask = tagTableItem::Text | tagTableItem::Format,
                             .format = DT_CENTER | DT_VCENTER};
        heading.text = YarnSystemHeading(column, systems);
        m_table->SetItem(&heading);
    }
    for (int row = 1; row < kTableRows; ++row) {
        tagTableItem number{.row = row,
                            .column = 0,
                            .mask = tagTableItem::Text | tagTableItem::Format | tagTableItem::Image,
                            .format = DT_CENTER | DT_VCENTER,
                            .image = (row + 1) % 2};
        // Numbers run upward from the bottom: with 64 carrier rows under the heading, table row 1
        // shows 64 and table row 64 shows 1.
        number.text = QString::number(kTableRows - row);
        m_table->SetItem(&number);
        for (int column = 1; column <= systems; ++column) {
            m_table->SetCellType(row, column, MakeTableCell<CYarnMaskCell>);
            tagTableItem carriers{.row = row,
                                  .column = column,
                                  .mask = tagTableItem::Text | tagTableItem::BkColor |
                                          tagTableItem::TextColor | tagTableItem::Font,
                                  .bkColor = kCarrierBackground,
                                  .textColor = kCarrierText,
                                  .font = font,
                                  .text = u" - "_qs};
            m_table->SetItem(&carriers);
        }
    }
}

// Visits the cells below the heading row and right of the number column. ShowPage and StorePage
// both go through it, so what is shown and what is stored cover the same cells.
template <typename Visit>
void CYarnSetDlg::ForEachCarrierCell(Visit visit) const {
    for (int row = 1; row < kTableRows; ++row) {
        for (int column = 1; column <= m_pages.SystemCount(); ++column) {
            visit(row, column);
        }
    }
}

// Overwrites the text of every carrier cell; anything typed since the last StorePage is lost.
void CYarnSetDlg::ShowPage() {
    ForEachCarrierCell([this](int row, int column) {
        m_table->SetItemText(row, column, m_pages.CellText(row, column));
    });
    m_table->viewport()->update();
    m_pageLabel->setText(YarnPageLabel(m_pages.GetPageNumber()));
}

bool CYarnSetDlg::StorePage() {
    ForEachCarrierCell([this](int row, int column) {
        m_pages.StoreCell(row, column, m_table->GetItemText(row, column));
    });
    // The table has no columns for systems beyond the machine's count, so the loop above does not
    // reach them.
    m_pages.ClearUnusedSystems();
    return true;
}

// The check comes first, so at the last possible page nothing is stored or redrawn. StorePage has
// to run before the move: StoreCell takes no page number, and after the move the old cells would
// land in the new page.
void CYarnSetDlg::OnNextPage() {
    if (!m_pages.CanMoveNext()) {
        return;
    }
    StorePage();
    m_pages.MoveNext();
    ShowPage();
}

void CYarnSetDlg::OnPrevPage() {
    if (!m_pages.CanMovePrevious()) {
        return;
    }
    StorePage();
    m_pages.MovePrevious();
    ShowPage();
}

// Does not store first, since the typed text is to be discarded with the rest of the page.
void CYarnSetDlg::OnClear() {
    m_pages.ClearCurrent();
    ShowPage();
}

// Paging has stored the other pages already, so only the one on show is left to store. Cancel
// skips this step but does not undo what paging, Clear or Import changed in m_pages; the caller
// should therefore read Pages() only after an accepted run.
void CYarnSetDlg::accept() {
    StorePage();
    QDialog::accept();
}

void CYarnSetDlg::OnExport() {
    // Brings the cells on show into the pages that are written. This happens before the file is
    // chosen, so it remains done when the user cancels the choice.
    StorePage();
    QString chosen;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kYnsFiles, chosen);
    if (path.isEmpty()) {
        return;
    }
    prefsmith::Message(WriteYnsFile(path) ? u"export success!"_qs : u"export failure!"_qs);
}

bool CYarnSetDlg::WriteYnsFile(const QString& path) {
    return prefsmith::WriteFileOrTell(path, YnsFileBytes(m_pages.Pages()));
}

// A cancelled choice or a failed read leaves the table with its typed text. After a successful one
// the table is refilled without a StorePage, which would write the old cells over the page just
// read.
void CYarnSetDlg::OnImport() {
    QString chosen;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kYnsFiles, chosen);
    if (path.isEmpty() || !ReadYnsFile(path)) {
        return;
    }
    ShowPage();
    prefsmith::Message(u"import success!"_qs);
}

// Tells the user the reason for a failure itself, so OnImport stays silent when this returns
// false. A file over the limit of 1048576 bytes gives the same message as one that is too short.
bool CYarnSetDlg::ReadYnsFile(const QString& path) {
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestYnsFile);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&file)) {
        prefsmith::Message(*fault == platform::RegularFileFault::TooLarge
                               ? u"file error"_qs
                               : u"can not open file"_qs);
        return false;
    }
    // The qualifier is needed: inside the class the plain name finds this member function and
    // hides the one in the namespace. The switch has no default, so a status without a case ends
    // at the final false.
    switch (velmar::ReadYnsFile(std::get<QByteArray>(file), m_pages.Pages())) {
        case YnsReadStatus::Read:
            return true;
        case YnsReadStatus::OtherVersion:
            prefsmith::Message(u"version not match."_qs);
            return false;
        case YnsReadStatus::Short:
            prefsmith::Message(u"file error"_qs);
            return false;
    }
    return false;
}

}  // namespace velmar
