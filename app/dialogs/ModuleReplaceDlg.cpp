/*
 * Collects two blocks of cells from the view, one to find and one to put in its place, and then
 * has the view do the replacing. The previews themselves hold the blocks, and FindBlock and
 * ReplaceBlock read them from there. TakeBlock fills either preview and keeps both blocks the same
 * size, so the two can be taken in any order.
 */
#include "app/dialogs/ModuleReplaceDlg.h"

#include "app/dialogs/BlockPreview.h"
#include "app/dialogs/DialogButton.h"
#include "app/views/PicView.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tarvex {
namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000;
const QSize kPreviewSize(204, 128);

// A colour item's cells are labelled in the tips unless its marker colour
// is plain black.
std::map<int, int> MarkedColors(const stitchbed::ColorItemMap* items) {
    std::map<int, int> marked;
    if (items == nullptr) {
        return marked;
    }
    for (const auto& [index, item] : *items) {
        // Empty entries get no mark at all.
        if (item != nullptr) {
            marked[index] = item->clrMark != kOpaqueBlack ? 1 : 0;
        }
    }
    return marked;
}

}  // namespace

CModuleReplaceDlg::CModuleReplaceDlg(const stitchbed::ColorItemMap* items, CPicView& owner)
    : TranslatedDialog(&owner, Placement::AsItIs), m_owner(owner) {
    setWindowTitle(u"Module Replace"_qs);
    setModal(false);
    // Both previews label the same colours, so the map is built once.
    const std::map<int, int> marked = MarkedColors(items);
    m_find = new BlockPreview(marked);
    m_replace = new BlockPreview(marked);
    m_find->setObjectName(u"findPreview"_qs);
    m_replace->setObjectName(u"replacePreview"_qs);
    for (BlockPreview* preview : {m_find, m_replace}) {
        preview->setMinimumSize(kPreviewSize);
    }
    QPushButton* findWhat = NewDialogButton(u"Find what..."_qs, u"findWhat"_qs);
    QPushButton* replaceWith = NewDialogButton(u"Replace with..."_qs, u"replaceWith"_qs);
    QPushButton* clear = NewDialogButton(u"Clear"_qs, u"clear"_qs);
    QPushButton* replace = NewDialogButton(u"Replace"_qs, u"replace"_qs);
    QPushButton* cancel = NewDialogButton(u"Cancel"_qs, u"cancel"_qs);
    // The buttons are made without auto-default, so Enter goes to Replace.
    replace->setDefault(true);
    connect(findWhat, &QPushButton::clicked, this, &CModuleReplaceDlg::OnFindWhat);
    connect(replaceWith, &QPushButton::clicked, this, &CModuleReplaceDlg::OnReplaceWith);
    connect(clear, &QPushButton::clicked, this, &CModuleReplaceDlg::OnClear);
    connect(replace, &QPushButton::clicked, this, &CModuleReplaceDlg::OnReplace);
    connect(cancel, &QPushButton::clicked, this, &CModuleReplaceDlg::reject);

    // The previews and buttons are created without a parent; the layout gives them this dialog as
    // theirs.
    auto* layout = new QGridLayout(this);
    layout->addWidget(findWhat, 0, 0, Qt::AlignLeft);
    layout->addWidget(replaceWith, 0, 1, Qt::AlignLeft);
    layout->addWidget(m_find, 1, 0);
    layout->addWidget(m_replace, 1, 1);
    layout->addWidget(clear, 2, 0, Qt::AlignLeft);
    auto* closing = new QHBoxLayout;
    closing->addWidget(replace);
    closing->addWidget(cancel);
    closing->addStretch(1);
    layout->addLayout(closing, 2, 1);
}

const QImage& CModuleReplaceDlg::FindBlock() const {
    return m_find->Block();
}

const QImage& CModuleReplaceDlg::ReplaceBlock() const {
    return m_replace->Block();
}

void CModuleReplaceDlg::TakeBlock(BlockPreview& into, const BlockPreview& other) {
    const QImage block = m_owner.GetRangeBitmap();
    // With 10 x 8 cells in the other preview, a block of 10 x 9 is refused and the old one stays.
    // A null block passes the test and clears this preview, as does any size while the other is
    // empty, except that it is shown.
    if (!block.isNull() && other.HasBlock() && block.size() != other.Block().size()) {
        prefsmith::Message(u"Size does not match"_qs);
        return;
    }
    // The tip's scale is read from the settings at each take, so a change applies from the next
    // block on.
    into.SetBlock(block, GetMainParameters(MainTemplateHintSize));
}

void CModuleReplaceDlg::OnFindWhat() {
    // The first argument is filled; the second only supplies the size to match.
    TakeBlock(*m_find, *m_replace);
}

void CModuleReplaceDlg::OnReplaceWith() {
    TakeBlock(*m_replace, *m_find);
}

void CModuleReplaceDlg::OnClear() {
    // Both go together, which frees the next block to be of any size.
    m_find->SetBlock({}, 0);
    m_replace->SetBlock({}, 0);
}

void CModuleReplaceDlg::OnReplace() {
    // Accepting comes first because the dialog may no longer exist when DoModuleReplace returns;
    // nothing after that call may use a member.
    accept();
    // The view may end the dialog here.
    m_owner.DoModuleReplace();
}

}  // namespace tarvex
