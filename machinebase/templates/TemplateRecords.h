#pragma once

#include <QString>

namespace stitchbed {

// One template type, as the type lists show it.
struct tagTemplateType {
    int nId = 0;
    // The type's name, translated.
    QString strName;
};

// One template in a name list.
struct tagTemplateInfo {
    int nId = 0;
    QString strName;
};

// What the user answered when saving a template.
struct tagTemplateSaveData {
    QString strName;
    // -1 when no type was chosen.
    int nTypeId = -1;
    // "Show Always": the template heads the short list.
    bool bAllowPopup = false;
    // A repeat unit that may be tiled to a new size when it is applied.
    bool bBaseUnit = false;
    // The function-line rows of the same pattern rows are kept with it.
    bool bFunc = false;
    // When set, the template goes into this picture file instead of the library.
    QString strFile;
};

}  // namespace stitchbed
