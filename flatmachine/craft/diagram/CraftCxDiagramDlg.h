#pragma once

#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"

#include <QDialog>

namespace velmar {

class CCraftCxDiagramFrame;

// "Diagram": the piece's outline at a larger size, with OK and Cancel,
// which only close it.
class CCraftCxDiagramDlg final : public QDialog {
    Q_OBJECT

public:
    // The frame's size in dialog units.
    static constexpr int kFrameWidthUnits = 456;
    static constexpr int kFrameHeightUnits = 375;

    explicit CCraftCxDiagramDlg(CraftCxOutline outline, QWidget* parent = nullptr);

    CCraftCxDiagramFrame& Frame() const { return *m_frame; }

private:
    CCraftCxDiagramFrame* m_frame;
};

}  // namespace velmar
