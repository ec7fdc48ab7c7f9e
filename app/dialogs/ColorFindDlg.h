#pragma once

#include "app/dialogs/ColorFindStates.h"
#include "drawing/dialogs/TranslatedDialog.h"
#include "machinebase/StitchbedType.h"

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace sketchkit {
class CNetworkView;
}  // namespace sketchkit

namespace tarvex {

class CColorFindGridCtrl;

// "Color Find", modeless: the colours of a view's selection or data area in
// a grid; "Find Next" and "Find Previous" ask the view for the next cell of
// the chosen colour (message 3046), which the view hands back through
// MarkFound, and the view centres on it (3047). Cancel after a find leaves
// the pointer on the cell last found.
class CColorFindDlg : public sketchkit::TranslatedDialog {
    Q_OBJECT

public:
    // `colours`: the codes of the area, each once; `selection` is empty when
    // there is none; `canvas` is the data rectangle. `items` (the
    // document's, not owned) may be null.
    CColorFindDlg(const stitchbed::ColorItemMap* items, std::vector<std::uint8_t> colours,
                  const platform::Rect& selection, const platform::Rect& canvas,
                  sketchkit::CNetworkView& parent);

    // The view found `cell` of `colour`: it is noted and shown.
    void MarkFound(int colour, QPoint cell);

    void OnFindNext();
    void OnFindPrevious();
    void OnSelectionOnly();
    void OnGridSelect(int colour);

    CColorFindGridCtrl& Grid() const { return *m_grid; }
    const std::map<int, tagFindColor>& States() const { return m_states.States(); }
    // Cancel: the pointer goes onto the cell last found, and the dialog
    // hides.
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    void FindStep(int direction);
    void BuildFindStates();
    void CenterView(QPoint cell, bool movePointer);

    sketchkit::CNetworkView& m_view;
    ColorFindStates m_states;
    int m_nColorCount;
    CColorFindGridCtrl* m_grid;
    QLabel* m_items;
    QCheckBox* m_selectionOnly;
    QPushButton* m_findPrevious;
    QPushButton* m_findNext;
};

}  // namespace tarvex
