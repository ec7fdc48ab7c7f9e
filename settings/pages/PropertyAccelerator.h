#pragma once

#include "platform/support/Export.h"
#include "settings/pages/SketchkitsInfo.h"
#include "settings/sheet/PropertyPage.h"

class QHBoxLayout;
class QMenu;

namespace prefsmith {

class CAcceleratorGridCtrl;
class CAcceleratorMachineGridCtrl;

// The "Accelerator Key" settings page: single-letter keys for the drawing
// tools and Ctrl+function keys for the commands of the machine type's menu,
// side by side, and the export and import of the whole key table.
class VEK_EXPORT CPropertyAccelerator : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    // The tool table and the menu stay the caller's and outlive the page;
    // without a menu the page shows the drawing tools alone.
    CPropertyAccelerator(const SketchkitsInfoTag* tools = nullptr, int count = 0,
                         QMenu* machineMenu = nullptr, int machineKind = 0,
                         QWidget* parent = nullptr);

    // Writes the grids' keys, replacing the stored ones of each grid's kind.
    bool OnApply() override;
    void OnExport();
    void OnImport();

    // Made when the page is first shown; null before, and the machine grid
    // without a menu.
    CAcceleratorGridCtrl* actionGrid() const { return m_actions; }
    CAcceleratorMachineGridCtrl* machineGrid() const { return m_machine; }

protected:
    void OnInitDialog() override;
    void customEvent(QEvent* event) override;

private:
    const SketchkitsInfoTag* m_tools;
    int m_count;
    QMenu* m_machineMenu;
    int m_machineKind;
    QHBoxLayout* m_grids;
    CAcceleratorGridCtrl* m_actions = nullptr;
    CAcceleratorMachineGridCtrl* m_machine = nullptr;
};

}  // namespace prefsmith
