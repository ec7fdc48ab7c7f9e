#pragma once

#include "drawing/document/ObjectLook.h"
#include "drawing/properties/LookControls.h"
#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

class QComboBox;

namespace sketchkit {

// What "Format" edits of a text object: its look, its alignment (0 left,
// 1 centre, 2 right) and its border (0 rectangle, 1 round rectangle,
// 2 ellipse, 3 none), which is also the text box's shape kind.
struct TextObjectFormat {
    ObjectLook look;
    int alignment = 0;
    int border = 3;

    bool operator==(const TextObjectFormat&) const = default;
};

// "Format", the page of a text object's "Properties" after "Text": its fill,
// line, border and alignment.
class VEK_EXPORT CTextFormatPage : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    explicit CTextFormatPage(QWidget* parent = nullptr);

    void ReadFromObject(const TextObjectFormat& format);
    // Everything the page shows; a combo without a choice leaves its value.
    void WriteToObject(TextObjectFormat& format) const;

protected:
    void OnInitDialog() override;

private:
    LookControls m_look;
    QComboBox* m_border;
    QComboBox* m_alignment;
};

}  // namespace sketchkit
