/*
 * Builds the dialogs that set up inserting and deleting rows or columns. The shared base lays out
 * the pattern and range controls, and each derived dialog puts its own controls below them, loads
 * its options and binds the controls to those fields. From then on the handlers first read the
 * controls into the options and then decide from the options which controls are open. State that
 * depends on the caller's flags is settled in OnInitDialog, since those flags are set after
 * construction. Apply hands the options to CheckAndSave together with a way to find the control of
 * a refused field.
 */
#include "drawing/dialogs/RowColDlgs.h"

#include "language/LanguageHelper.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/controls/CustomList.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace sketchkit {
namespace {

// Command numbers a caller passes as `shape`. Here they only choose the caption; whether the
// dialog treats the command as one on rows depends on m_bRow, so the two have to agree.
constexpr int kInsertRowShape = 32;
constexpr int kInsertBlankRowShape = 33;
constexpr int kInsertColShape = 34;
constexpr int kInsertBlankColShape = 35;
constexpr int kDeleteRowShape = 36;
constexpr int kDeleteColShape = 37;

// A shape outside the table gets the general caption: 36 passed to the insertion dialog gives
// "Insert Row or Col".
QString titleFor(int shape, const std::map<int, QString>& titles, const QString& otherwise) {
    const auto found = titles.find(shape);
    return found != titles.end() ? found->second : otherwise;
}

// Disabling alone would not do, because a disabled box keeps its tick and the option would still
// count as on.
void uncheckAndDisable(QCheckBox& box) {
    box.setChecked(false);
    box.setEnabled(false);
}

}  // namespace

// The order of the radio captions is part of the stored format: "Custom..." is the seventh, index
// 6, which is RowColOptions::kCustomMode. A new pattern put before it would shift that index. No
// values are shown yet, because the options belong to the derived class and do not exist while
// this constructor runs.
RowColDialog::RowColDialog(const Texts& texts, QWidget* parent)
    : ToolDialog(texts.caption, parent),
      m_pattern(new QGroupBox(texts.pattern)),
      m_modes(newRadios({u"1x1", u"1x2", u"2x1", u"2x2", u"3x1", u"3x3", u"Custom..."})),
      m_insertNumber(NamedNumberEdit(u"insertNumber"_qs)),
      m_passNumber(NamedNumberEdit(u"passNumber"_qs)),
      m_splitFuncLine(NamedCheck(texts.funcLine, u"splitFuncLine"_qs)),
      m_colEnd(NamedNumberEdit(u"colEnd"_qs)),
      m_rowEnd(NamedNumberEdit(u"rowEnd"_qs)),
      m_own(new QVBoxLayout),
      m_incrementInsert(new QCheckBox(texts.increment)),
      m_incrementPass(new QCheckBox(u"Pass Increment"_qs)),
      m_localSplit(new QCheckBox(texts.local)),
      m_colStart(NamedNumberEdit(u"colStart"_qs)),
      m_rowStart(NamedNumberEdit(u"rowStart"_qs)) {
    auto* patternGrid = new QGridLayout(m_pattern);
    const QList<QAbstractButton*> modes = m_modes->buttons();
    // Stops before the last radio, so the six fixed patterns fill three rows of two: index 3,
    // "2x2", lands at row 1, column 1. The custom radio goes with its two edits into row 3, across
    // both columns.
    for (qsizetype at = 0; at + 1 < modes.size(); ++at) {
        patternGrid->addWidget(modes[at], static_cast<int>(at / 2), static_cast<int>(at % 2));
    }
    auto* custom = new QHBoxLayout;
    custom->addWidget(modes.back());
    custom->addWidget(m_insertNumber, 1);
    custom->addWidget(new QLabel(u"x"_qs));
    custom->addWidget(m_passNumber, 1);
    patternGrid->addLayout(custom, 3, 0, 1, 2);
    patternGrid->addWidget(m_incrementInsert, 4, 0);
    patternGrid->addWidget(m_incrementPass, 4, 1);

    auto* range = new QGroupBox;
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(new QLabel(u"Begin Col"_qs), 0, 0);
    rangeGrid->addWidget(m_colStart, 0, 1);
    rangeGrid->addWidget(new QLabel(u"End Col"_qs), 0, 2);
    rangeGrid->addWidget(m_colEnd, 0, 3);
    rangeGrid->addWidget(new QLabel(u"Begin Row"_qs), 1, 0);
    rangeGrid->addWidget(m_rowStart, 1, 1);
    rangeGrid->addWidget(new QLabel(u"End Row"_qs), 1, 2);
    rangeGrid->addWidget(m_rowEnd, 1, 3);
    rangeGrid->addWidget(m_localSplit, 2, 0, 1, 2);
    rangeGrid->addWidget(m_splitFuncLine, 2, 2, 1, 2);

    auto* content = new QVBoxLayout;
    content->addWidget(m_pattern);
    content->addWidget(range);
    // Still empty here; the derived constructors fill it, and their controls appear below the
    // range.
    content->addLayout(m_own);
    setContent(content);
    // OnCustom goes through m_common, which is null until bindCommon has run, so the mode must not
    // change before that.
    prefsmith::PageBindings::onChange(m_modes, [this] { OnCustom(); });
}

// Keeps a pointer to `options`, so they must live as long as the dialog; both derived dialogs pass
// their own m_options. Each calls this from its constructor body, when m_options is loaded, and
// adds its own bindings before show() fills the controls.
void RowColDialog::bindCommon(RowColOptions& options) {
    m_common = &options;
    m_bindings.number(m_colStart, options.colStart);
    m_bindings.number(m_rowStart, options.rowStart);
    m_bindings.number(m_colEnd, options.colEnd);
    m_bindings.number(m_rowEnd, options.rowEnd);
    m_bindings.radios(m_modes, options.mode);
    m_bindings.number(m_insertNumber, options.insertNumber);
    m_bindings.number(m_passNumber, options.passNumber);
    m_bindings.check(m_incrementInsert, options.incrementInsert);
    m_bindings.check(m_incrementPass, options.incrementPass);
    m_bindings.check(m_localSplit, options.localSplit);
    m_bindings.check(m_splitFuncLine, options.splitFuncLine);
}

// This cannot move into the constructor: m_bRow is still false there, and the switch would be
// hidden for rows too.
void RowColDialog::OnInitDialog() {
    if (!m_bRow) {
        m_splitFuncLine->hide();
        uncheckAndDisable(*m_splitFuncLine);
    }
    OnCustom();
}

// Reading first brings the radio just clicked into m_common->mode; without it the edits would
// follow the previous pattern. The read covers the other bound controls as well, so the options
// are up to date after each call.
void RowColDialog::OnCustom() {
    m_bindings.read();
    const bool custom = m_common->mode == RowColOptions::kCustomMode;
    m_insertNumber->setEnabled(custom);
    m_passNumber->setEnabled(custom);
}

// A reversed range leads to the edit of its end, as Field has no entries for the starts.
// DeleteColor has no control in this class and would end at the pass number, so the deletion
// dialog handles that field before calling here.
QWidget* RowColDialog::controlFor(RowColOptions::Field field) const {
    switch (field) {
        case RowColOptions::Field::RowEnd:
            return m_rowEnd;
        case RowColOptions::Field::ColEnd:
            return m_colEnd;
        case RowColOptions::Field::InsertNumber:
            return m_insertNumber;
        case RowColOptions::Field::PassNumber:
        case RowColOptions::Field::DeleteColor:
            break;
    }
    return m_passNumber;
}

// Members are set up in order: the base with its shared controls, then the options from the
// settings and the caller's range, then this dialog's own controls. The body places and binds
// them.
CInsertRowColDlg::CInsertRowColDlg(int colStart, int rowStart, int colEnd, int rowEnd, int shape,
                                   QWidget* parent)
    : RowColDialog({.caption = titleFor(shape,
                                        {{kInsertRowShape, u"Insert Row"_qs},
                                         {kInsertColShape, u"Insert Col"_qs},
                                         {kInsertBlankRowShape, u"Insert Blank Row"_qs},
                                         {kInsertBlankColShape, u"Insert Blank Col"_qs}},
                                        u"Insert Row or Col"_qs),
                    .pattern = u"Insert"_qs,
                    .increment = u"Insert Increment"_qs,
                    .local = u"Local Split"_qs,
                    .funcLine = u"Split Function line"_qs},
                   parent),
      m_options(InsertRowColOptions::Load(colStart, rowStart, colEnd, rowEnd)),
      m_useClipData(NamedCheck(u"Use Clipboard Data"_qs, u"useClipData"_qs)),
      m_fillAvailable(NamedCheck(u"Fill Availbility Data"_qs, u"fillAvailable"_qs)),
      m_add(NamedButton(u"Add"_qs, u"add"_qs)),
      m_delete(NamedButton(u"Delete"_qs, u"delete"_qs)),
      m_colors(new prefsmith::CustomList(0, 1)) {
    auto* clip = new QHBoxLayout;
    clip->addWidget(m_useClipData);
    clip->addWidget(m_fillAvailable);
    QCheckBox* assign = NamedCheck(u"Assign Color"_qs, u"assignColor"_qs);
    m_colors->setObjectName(u"colors"_qs);
    m_colors->setHorizontalHeaderLabels({u"Color"_qs});
    m_colors->horizontalHeader()->setStretchLastSection(true);
    m_colors->verticalHeader()->hide();
    m_colors->setShowGrid(true);
    m_colors->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(assign);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    auto* colours = new QHBoxLayout;
    colours->addWidget(m_colors, 1);
    colours->addLayout(buttons);
    m_own->addLayout(clip);
    m_own->addLayout(colours);

    bindCommon(m_options);
    m_bindings.check(m_useClipData, m_options.useClipData);
    m_bindings.check(m_fillAvailable, m_options.fillAvailable);
    m_bindings.check(assign, m_options.insertColorId);
    m_bindings.show();
    // Connected after show(), so that filling these boxes with the loaded values does not run
    // their handlers. OnInitDialog makes those calls once the caller's flag is known.
    prefsmith::PageBindings::onChange(m_useClipData, [this] { OnUseClipData(); });
    prefsmith::PageBindings::onChange(assign, [this] { OnAssignColor(); });
    connect(m_add, &QAbstractButton::clicked, this, &CInsertRowColDlg::OnAdd);
    connect(m_delete, &QAbstractButton::clicked, this, &CInsertRowColDlg::OnDelete);
}

// The base part comes first, then the clipboard boxes. Without a clipboard pattern both are
// cleared, even if the stored options had them ticked. The list is filled before OnAssignColor
// sets its two buttons.
void CInsertRowColDlg::OnInitDialog() {
    RowColDialog::OnInitDialog();
    if (m_bUseClip) {
        OnUseClipData();
    } else {
        uncheckAndDisable(*m_useClipData);
        uncheckAndDisable(*m_fillAvailable);
    }
    m_colors->horizontalHeaderItem(0)->setText(CLanguageHelper::GetLangString(u"Color"_qs));
    showColors();
    OnAssignColor();
}

// Filling depends on using the clipboard, so its tick goes when that box is cleared and does not
// return when the box is ticked again.
void CInsertRowColDlg::OnUseClipData() {
    if (!m_useClipData->isChecked()) {
        m_fillAvailable->setChecked(false);
    }
    m_fillAvailable->setEnabled(m_useClipData->isChecked());
}

// Only the buttons follow the box. The colours stay in the list while it is off, so ticking it
// again brings nothing back that had to be remembered.
void CInsertRowColDlg::OnAssignColor() {
    m_bindings.read();
    const bool assign = m_options.insertColorId != 0;
    m_add->setEnabled(assign);
    m_delete->setEnabled(assign);
}

// The limits 1 and 255 are those ParseInsertColors accepts, so a colour added here survives being
// stored and loaded. A colour already in the list leaves both list and table as they were, without
// a message.
void CInsertRowColDlg::OnAdd() {
    int color = 0;
    if (prefsmith::DoCalculator(u"Assign Color"_qs, 1, 255, &color, false) &&
        AddInsertColor(m_options.colors, color)) {
        showColors();
    }
}

// Row numbers of the table serve directly as positions in m_options.colors, because showColors
// writes the colours in that order. They come in the order of the selection, which
// RemoveInsertColors allows for.
void CInsertRowColDlg::OnDelete() {
    std::vector<int> rows;
    for (const QModelIndex& index : m_colors->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    RemoveInsertColors(m_options.colors, rows);
    showColors();
}

// Rebuilds the table from the options, which hold the real list. Setting the row count first drops
// surplus rows after a deletion and makes room after an addition; setItem ignores rows that do not
// exist. The table owns the new items and deletes the ones they replace.
void CInsertRowColDlg::showColors() {
    m_colors->setRowCount(static_cast<int>(m_options.colors.size()));
    int row = 0;
    for (const int color : m_options.colors) {
        auto* item = new QTableWidgetItem(QString::number(color));
        item->setData(Qt::UserRole, color);
        m_colors->setItem(row++, 0, item);
    }
}

// The insertion check only gives fields that controlFor knows, so no case of its own is needed
// here.
bool CInsertRowColDlg::Apply() {
    return CheckAndSave(m_options,
                        [this](RowColOptions::Field field) { return controlFor(field); });
}

// Works as the insertion dialog does, with its own captions. The "Assign Color" box is not kept as
// a member, because the later code reads its state from m_options.deleteColorId.
CDeleteRowColDlg::CDeleteRowColDlg(int colStart, int rowStart, int colEnd, int rowEnd, int shape,
                                   QWidget* parent)
    : RowColDialog(
          {.caption = titleFor(
               shape, {{kDeleteColShape, u"Delete Col"_qs}, {kDeleteRowShape, u"Delete Row"_qs}},
               u"Delete Row or Col"_qs),
           .pattern = u"Delete"_qs,
           .increment = u"Delete Increment"_qs,
           .local = u"Local Delete"_qs,
           .funcLine = u"Delete Function line"_qs},
          parent),
      m_options(DeleteRowColOptions::Load(colStart, rowStart, colEnd, rowEnd)),
      m_deleteColor(NamedNumberEdit(u"deleteColor"_qs)) {
    QCheckBox* assign = NamedCheck(u"Assign Color"_qs, u"assignColor"_qs);
    auto* colour = new QHBoxLayout;
    colour->addWidget(assign);
    colour->addWidget(m_deleteColor, 1);
    m_own->addLayout(colour);

    bindCommon(m_options);
    m_bindings.check(assign, m_options.deleteColorId);
    m_bindings.number(m_deleteColor, m_options.deleteColor);
    m_bindings.show();
    prefsmith::PageBindings::onChange(assign, [this] { OnAssignColor(); });
}

// The base call has to come first: it settles the function-line switch for columns, which
// OnAssignColor then leaves alone.
void CDeleteRowColDlg::OnInitDialog() {
    RowColDialog::OnInitDialog();
    OnAssignColor();
}

// Deleting by colour closes the whole pattern box, custom edits included, since children of a
// disabled widget are disabled with it.
void CDeleteRowColDlg::OnAssignColor() {
    m_bindings.read();
    const bool byColor = m_options.deleteColorId != 0;
    m_deleteColor->setEnabled(byColor);
    m_pattern->setEnabled(!byColor);
    // For columns the base has hidden and disabled this switch, and enabling it here would undo
    // that. For rows, its tick is dropped when colour takes over and stays off when the pattern
    // comes back.
    if (m_bRow) {
        m_splitFuncLine->setEnabled(!byColor);
        if (byColor) {
            m_splitFuncLine->setChecked(false);
        }
    }
    // Reads the controls again, so the function-line tick cleared above also reaches the options,
    // and then sets the custom edits by the mode.
    OnCustom();
}

// The colour is picked out here because controlFor would send the focus to the pass number
// instead.
bool CDeleteRowColDlg::Apply() {
    return CheckAndSave(m_options, [this](RowColOptions::Field field) {
        return field == RowColOptions::Field::DeleteColor ? m_deleteColor : controlFor(field);
    });
}

}  // namespace sketchkit
