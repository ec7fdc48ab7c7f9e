#pragma once

#include "drawing/properties/LookControls.h"
#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

#include <vector>

class QSpinBox;

namespace sketchkit {

class CArrowPicker;
class CDrawObj;

// "Line / Border", the page of a drawing object's "Properties": its fill
// (colour, fill effects, transparency), its line (colour or gradient, dash
// style, width) and, for a line with arrow ends, the heads at both ends.
// The caller reads the object in before the sheet runs and writes the page
// back after OK.
class VEK_EXPORT CLineProperty : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    explicit CLineProperty(QWidget* parent = nullptr);

    void ReadFromObject(const CDrawObj& object);
    // Everything the page shows; the dash cap and the other flag bits stay.
    // An object without arrow ends gets its own arrow values back.
    void WriteToObject(CDrawObj& object) const;

    bool ArrowsEnabled() const { return m_bArrowsEnabled; }

protected:
    void OnInitDialog() override;

private:
    QWidget* newLine();
    QWidget* newArrows();

    LookControls m_look;
    CArrowPicker* m_endArrow;
    CArrowPicker* m_startArrow;
    QSpinBox* m_startSize;
    QSpinBox* m_endSize;
    // What the arrows enabled flag switches on and off.
    std::vector<QWidget*> m_arrowControls;
    bool m_bArrowsEnabled = false;
};

}  // namespace sketchkit
