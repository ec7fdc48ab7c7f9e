/*
 * Keeps a canvas size on two axes, each in two linked forms: a target, and an amount to add to the
 * current size. Typing marks which form was edited last; leaving the edit, picking a ready-made
 * size or pressing OK derives the other form from it and clears the mark. The handlers read the
 * edits into the fields, compute on the fields and then show them again. ResizeCanvas runs
 * afterwards and passes only the add amounts to the view.
 */
#include "drawing/dialogs/ModifySizeDlg.h"

#include "drawing/dialogs/CanvasSizePresets.h"
#include "drawing/view/NetworkView.h"
#include "language/LanguageHelper.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// A sign and nine digits, so every value fits an int.
QLineEdit* signedNumberEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"-?[0-9]{0,9}"_qs), edit));
    edit->setObjectName(name);
    return edit;
}

}  // namespace

// Each axis refers to the public size fields instead of copying them, so values the caller sets
// after construction are the ones computed with and shown.
CModifySizeDlg::CModifySizeDlg(int machineType, QWidget* parent)
    : ToolDialog(u"Modify Size"_qs, parent, Placement::AsItIs),
      m_nMachineType(machineType),
      m_menu(new QMenu(this)),
      m_rows{m_nToRows, m_nAddRows, m_nCurRows, NamedNumberEdit(u"toRows"_qs),
             signedNumberEdit(u"addRows"_qs)},
      m_cols{m_nToCols, m_nAddCols, m_nCurCols, NamedNumberEdit(u"toCols"_qs),
             signedNumberEdit(u"addCols"_qs)} {
    auto* select = new QPushButton(u"Select"_qs);
    select->setObjectName(u"select"_qs);
    select->setMenu(m_menu);
    for (const CanvasSizePreset& preset : CanvasSizeMenu(machineType)) {
        QAction* item = m_menu->addAction(preset.Text());
        // The command is copied into the handler because `preset` ends with its turn of the loop.
        connect(item, &QAction::triggered, this,
                [this, command = preset.command] { OnSelect(command); });
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Add:"_qs), 0, 0);
    grid->addWidget(m_rows.addEdit, 0, 1);
    grid->addWidget(new QLabel(u"Row"_qs), 0, 2);
    grid->addWidget(m_cols.addEdit, 0, 3);
    grid->addWidget(new QLabel(u"Col"_qs), 0, 4);
    grid->addWidget(new QLabel(u"Size To:"_qs), 1, 0);
    grid->addWidget(m_rows.targetEdit, 1, 1);
    grid->addWidget(new QLabel(u"Row"_qs), 1, 2);
    grid->addWidget(m_cols.targetEdit, 1, 3);
    grid->addWidget(new QLabel(u"Col"_qs), 1, 4);
    grid->addWidget(select, 1, 5);
    auto* content = new QVBoxLayout;
    content->addLayout(grid);
    setContent(content);
    bindAxis(m_rows);
    bindAxis(m_cols);
}

// The handlers keep a reference to `axis`, so it must be a member of the dialog and not a local.
void CModifySizeDlg::bindAxis(Axis& axis) {
    m_bindings.number(axis.targetEdit, axis.target);
    m_bindings.number(axis.addEdit, axis.add);
    // Qt sends textEdited for the user's typing but not for setText, so a number the program puts
    // into an edit does not count as typed.
    connect(axis.targetEdit, &QLineEdit::textEdited, this, [&axis] { axis.typed = Typed::Target; });
    connect(axis.addEdit, &QLineEdit::textEdited, this, [&axis] { axis.typed = Typed::Add; });
    axis.targetEdit->installEventFilter(this);
    axis.addEdit->installEventFilter(this);
}

// Only the focus going to another control of the dialog leaves an edit: not
// the dialog losing the focus to a message box (which would ask again), nor
// Enter, after which OK takes over what was typed.
bool CModifySizeDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup menu borrows the focus only for a while, so it does not count as leaving the
        // edit either.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            OnLeave(watched);
        }
    }
    return ToolDialog::eventFilter(watched, event);
}

void CModifySizeDlg::OnLeave(const QObject* edit) {
    for (Axis* axis : {&m_rows, &m_cols}) {
        if (edit == axis->targetEdit) {
            m_bindings.read();
            TakeTarget(*axis);
            m_bindings.show();
        } else if (edit == axis->addEdit) {
            m_bindings.read();
            // After a refusal the edits are not rewritten and the mark stays, so OK checks the
            // same entry again.
            if (TakeAdd(*axis)) {
                m_bindings.show();
            }
        }
    }
}

// The fields the caller set show now, and the menu speaks the user's language.
void CModifySizeDlg::OnInitDialog() {
    m_bindings.show();
    for (QAction* item : m_menu->actions()) {
        item->setText(CLanguageHelper::GetLangString(item->text()));
    }
}

// Width becomes the columns and height the rows. Reading first matters because the show at the end
// rewrites the edits from the fields.
void CModifySizeDlg::OnSelect(int command) {
    m_bindings.read();
    if (const std::optional<QSize> size = CanvasSizeOf(m_nMachineType, command)) {
        m_nToCols = size->width();
        m_nToRows = size->height();
    }
    for (Axis* axis : {&m_rows, &m_cols}) {
        TakeTarget(*axis);
    }
    m_bindings.show();
}

// With 100 current rows, a target of 120 gives 20 to add and a target of 80 gives -20.
void CModifySizeDlg::TakeTarget(Axis& axis) {
    axis.add = axis.target - axis.current;
    axis.typed = Typed::Nothing;
}

bool CModifySizeDlg::TakeAdd(Axis& axis) {
    // Summed in long long so that the check itself cannot overflow an int. With 10 current rows,
    // -9 leaves 1 and passes, while -10 leaves 0 and is refused before the target changes.
    const long long size = static_cast<long long>(axis.current) + axis.add;
    if (size < 1) {
        Refuse(*axis.addEdit, u"error value"_qs);
        return false;
    }
    axis.target = static_cast<int>(size);
    axis.typed = Typed::Nothing;
    return true;
}

bool CModifySizeDlg::Settle(Axis& axis) {
    if (axis.typed == Typed::Add) {
        return TakeAdd(axis);
    }
    if (axis.typed == Typed::Target) {
        TakeTarget(axis);
    }
    // The sum equals the target once TakeTarget has run, so a typed target of 0 is refused here.
    // An axis nobody typed into is checked too.
    if (static_cast<long long>(axis.current) + axis.add < 1) {
        Refuse(*axis.targetEdit, u"error value"_qs);
        return false;
    }
    return true;
}

bool CModifySizeDlg::Apply() {
    m_bindings.read();
    // When the rows are refused the columns are not settled; their mark stays for the next OK.
    const bool settled = Settle(m_rows) && Settle(m_cols);
    m_bindings.show();
    return settled;
}

void ResizeCanvas(const CModifySizeDlg& answer, CNetworkView& view) {
    if (answer.m_nToRows != 0 && answer.m_nToCols != 0) {
        // The view takes the columns before the rows.
        view.AddCanvasSize(answer.m_nAddCols, answer.m_nAddRows);
    }
}

}  // namespace sketchkit
