/*
 * Lets the user map the colours of a picked area to others and hands the result back through the
 * replacement table of a CChgClrAction. The grid is filled from that table once, in the
 * constructor; after that, edits stay in the grid until OK or Swap calls Apply on the table and
 * accepts. Loading and saving a scheme touch the grid's pairs alone, so a loaded scheme reaches
 * the action only with a later OK or Swap. The dialog holds plain references to the action and the
 * view, so both must outlive it.
 */
#include "drawing/dialogs/ChgColorDlg.h"

#include "drawing/undo/CanvasActions.h"
#include "drawing/view/CenterCell.h"
#include "drawing/view/NetworkView.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <variant>

namespace sketchkit {
namespace {

const prefsmith::SchemeFileKind kRcsFiles{
    .filterName = u"RCS Files"_qs, .extension = u"RCS"_qs, .folderKey = 58};
// 256 colours take 522 bytes.
constexpr qint64 kLargestRcsFile = 1 << 16;

// The machine kind whose numbers carry their names and whose yarn, rubber
// and cutter pages offer only their first 38 colours.
constexpr int kNamedMachine = 5;
constexpr int kShortListLength = 38;

// The match is exact, so any other view type, an empty one included, keeps the full list of
// replacements.
bool HasShortList(const QString& viewType) {
    return viewType == u"VIEW_TYPE_APPEND_YARN" || viewType == u"VIEW_TYPE_RUBBER" ||
           viewType == u"VIEW_TYPE_MAODAO";
}

// QDialog makes its push buttons auto-default, so Enter pressed while working in the grid could
// click one of them; switching that off prevents it. The button starts without a parent and gets
// one when its layout is installed in the dialog.
QPushButton* newButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Static because the constructor calls it from its initialiser list, before the dialog is
// complete. For example, machine type 5 on a VIEW_TYPE_RUBBER page gives named numbers and a limit
// of 38, while another page type on the same machine gives named numbers and no limit.
CChgClrGridCtrl::Setup CChgColorDlg::GridSetup(const stitchbed::ColorItemMap* items,
                                               CNetworkView& view) {
    CChgClrGridCtrl::Setup setup;
    setup.items = items;
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        setup.hasCanvas = false;
        return setup;
    }
    setup.hasCanvas = document->GetCanvasInfo(view.GetPageIndex()) != nullptr;
    setup.namedNumbers = document->GetMachineType() == kNamedMachine;
    if (setup.namedNumbers && HasShortList(document->GetPageType(view.GetPageIndex(), -1))) {
        setup.optionLimit = kShortListLength;
    }
    return setup;
}

CChgColorDlg::CChgColorDlg(const stitchbed::ColorItemMap* items, CChgClrAction& action,
                           CNetworkView& view)
    : TranslatedDialog(&view, Placement::AsItIs),
      m_action(action),
      m_view(view),
      m_grid(new CChgClrGridCtrl(action.GetReplacements(), GridSetup(items, view))),
      m_selectAll(new QCheckBox(u"Select All"_qs)),
      m_items(new QLabel),
      m_schemeMenu(new QMenu(u"Scheme"_qs, this)),
      m_nItemCount(static_cast<int>(action.GetReplacements().size())) {
    setWindowTitle(u"Replace Color Dialog"_qs);
    setModal(false);
    m_grid->setParent(this);
    m_grid->setObjectName(u"grid"_qs);
    m_grid->SetDoubleClickHandler([this](std::uint8_t colour) { OnColorDoubleClicked(colour); });
    m_selectAll->setObjectName(u"selectAll"_qs);
    // setChecked() does not emit clicked(), so ticking the box from code leaves the rows' ticks
    // alone; only the user's click reaches OnSelectAll.
    m_selectAll->setChecked(true);
    m_items->setObjectName(u"items"_qs);
    connect(m_selectAll, &QCheckBox::clicked, this, &CChgColorDlg::OnSelectAll);

    m_schemeMenu->addAction(u"Load"_qs, this, &CChgColorDlg::OnLoad)->setObjectName(u"load"_qs);
    m_schemeMenu->addAction(u"Save"_qs, this, &CChgColorDlg::OnSave)->setObjectName(u"save"_qs);
    QPushButton* scheme = newButton(u"Scheme"_qs, u"scheme"_qs);
    // A button with a menu opens it by itself and needs no clicked() connection. setMenu() does
    // not take ownership; the menu belongs to the dialog, its parent.
    scheme->setMenu(m_schemeMenu);
    QPushButton* swap = newButton(u"Swap"_qs, u"swap"_qs);
    QPushButton* ok = newButton(u"OK"_qs, u"ok"_qs);
    QPushButton* cancel = newButton(u"Cancel"_qs, u"cancel"_qs);
    connect(swap, &QPushButton::clicked, this, &CChgColorDlg::OnSwap);
    connect(ok, &QPushButton::clicked, this, &CChgColorDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CChgColorDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_items);
    buttons->addStretch(1);
    for (QPushButton* button : {scheme, swap, ok, cancel}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(600, 330);
}

void CChgColorDlg::OnInitDialog() {
    // The placeholder is replaced after the lookup, so a translation must keep a literal "%d".
    // With 12 entries in the table at construction, "%d Items" becomes "12 Items"; the count is
    // not refreshed later.
    m_items->setText(CLanguageHelper::GetLangString(u"%d Items"_qs)
                         .replace(u"%d"_qs, QString::number(m_nItemCount)));
    CLanguageHelper::UpdateMenuLang(m_schemeMenu);
}

void CChgColorDlg::OnOK() {
    if (m_grid->HeldCount() == 0) {
        prefsmith::Message(u"please hold color first"_qs);
        return;
    }
    // The table must be written before accept(), because the accepted() signal is the tool's cue
    // to finish the action with it.
    m_grid->Apply(m_action.GetReplacements(), false);
    accept();
}

void CChgColorDlg::OnSwap() {
    // A swap needs exactly two ticked rows, since one row has no partner and three leave the
    // pairing open. After the message the dialog stays open with its ticks unchanged.
    if (m_grid->HeldCount() != 2) {
        prefsmith::Message(u"please hold two colors"_qs);
        return;
    }
    m_grid->Apply(m_action.GetReplacements(), true);
    accept();
}

void CChgColorDlg::OnSelectAll() {
    m_grid->SelectAll(m_selectAll->isChecked());
}

void CChgColorDlg::OnColorDoubleClicked(std::uint8_t colour) {
    // No result means no cell of this colour was found, and the view then stays where it is.
    const std::optional<QPoint> cell = m_action.FindColorPoint(colour, m_view.OriginIsTop());
    if (!cell) {
        return;
    }
    // The message carries the address of this local, which is valid only until the function
    // returns. The receiver must therefore use it during the send and not keep it; a posted
    // message would arrive with a dangling pointer.
    CenterCellTag centre{.x = cell->x(), .y = cell->y(), .movePointer = true};
    platform::sendWindowMessage(&m_view, kCenterCellMessage,
                                reinterpret_cast<std::uintptr_t>(&centre), 0, this);
}

// Saves the pairs as the grid shows them now, whether or not they were ever applied. An empty path
// means that no file was chosen.
void CChgColorDlg::OnSave() {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kRcsFiles, m_strFilePath);
    if (!path.isEmpty()) {
        prefsmith::WriteFileOrTell(path, RcsFileBytes(m_grid->Pairs()));
    }
}

void CChgColorDlg::OnLoad() {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kRcsFiles, m_strFilePath);
    if (path.isEmpty()) {
        return;
    }
    // The limit of 1 << 16, or 65536 bytes, leaves ample room above a full scheme while bounding
    // what is read into memory.
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestRcsFile);
    if (std::holds_alternative<platform::RegularFileFault>(file)) {
        prefsmith::Message(u"can not open file"_qs);
        return;
    }
    // A file of another version or a broken one loads nothing, silently.
    if (const auto pairs = ReadRcsFile(std::get<QByteArray>(file))) {
        m_grid->LoadPairs(*pairs);
    }
}

}  // namespace sketchkit
