#pragma once

#include "drawing/dialogs/ChgClrGridCtrl.h"
#include "drawing/dialogs/TranslatedDialog.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QMenu;

namespace sketchkit {

class CChgClrAction;
class CNetworkView;

// "Replace Color Dialog", modeless: the colours of the area a change-colour
// tool picked, in the grid, with "Select All", the "Scheme" menu that saves
// and loads .RCS files, Swap, OK and Cancel. OK and Swap write the grid into
// the action's table and accept; Cancel rejects: the tool finishes or
// cancels its action on accepted() or rejected(). A double click on a row
// centres the view on the first cell of that colour.
class VEK_EXPORT CChgColorDlg : public TranslatedDialog {
    Q_OBJECT

public:
    CChgColorDlg(const stitchbed::ColorItemMap* items, CChgClrAction& action, CNetworkView& view);

    CChgClrGridCtrl& Grid() const { return *m_grid; }
    // A canvas click while the dialog shows.
    void SelectColor(std::uint8_t index) { m_grid->SelectColor(index); }

    void OnOK();
    void OnSwap();
    void OnSelectAll();
    void OnSave();
    void OnLoad();

protected:
    void OnInitDialog() override;

private:
    static CChgClrGridCtrl::Setup GridSetup(const stitchbed::ColorItemMap* items,
                                            CNetworkView& view);
    void OnColorDoubleClicked(std::uint8_t colour);

    CChgClrAction& m_action;
    CNetworkView& m_view;
    CChgClrGridCtrl* m_grid;
    QCheckBox* m_selectAll;
    QLabel* m_items;
    QMenu* m_schemeMenu;
    QString m_strFilePath;
    int m_nItemCount;
};

}  // namespace sketchkit
