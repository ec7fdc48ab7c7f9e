#pragma once

#include "drawing/dialogs/TranslatedDialog.h"
#include "machinebase/StitchbedType.h"

#include <QImage>

namespace tarvex {

class BlockPreview;
class CPicView;

// "Module Replace", modeless: "Find what..." and "Replace with..." take the
// owner view's selected cells as the block to find and the block to put in
// its place, both of one size, with their previews; "Replace" hides the
// dialog and has the view replace every occurrence. Cancel only hides it:
// the view keeps it with its blocks.
class CModuleReplaceDlg : public sketchkit::TranslatedDialog {
    Q_OBJECT

public:
    // `items` (the document's, not owned) marks the tips' cells.
    CModuleReplaceDlg(const stitchbed::ColorItemMap* items, CPicView& owner);

    void OnFindWhat();
    void OnReplaceWith();
    void OnClear();
    void OnReplace();

    const QImage& FindBlock() const;
    const QImage& ReplaceBlock() const;

private:
    // The view's selected cells go to `into`, unless `other` holds a block
    // of another size.
    void TakeBlock(BlockPreview& into, const BlockPreview& other);

    CPicView& m_owner;
    BlockPreview* m_find;
    BlockPreview* m_replace;
};

}  // namespace tarvex
