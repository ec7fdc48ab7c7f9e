#pragma once

#include "platform/support/Export.h"

#include <QDialog>
#include <QSize>

class QSpinBox;

namespace stitchbed {

// Asks for the width and height of a new pattern, in cells; both start at the
// size of a usual pattern and take whole numbers only.
class VEK_EXPORT CShapingDialog : public QDialog {
public:
    explicit CShapingDialog(QWidget* parent = nullptr);

    QSize shapeSize() const;

private:
    QSpinBox* m_width;
    QSpinBox* m_height;
};

}  // namespace stitchbed
