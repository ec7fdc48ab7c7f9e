#pragma once

#include "machinebase/StitchbedType.h"
#include "platform/support/Export.h"

#include <QString>

#include <map>

namespace stitchbed {

// What the Template sheet was closed with: a library template chosen on the
// browser page wins over a picture file chosen on the file page.
struct TemplateChoice {
    enum class Kind { None, Library, File };
    Kind kind = Kind::None;
    std::uint32_t id = 0;
    QString path;
};
VEK_EXPORT TemplateChoice chooseTemplate(int templateId, const QString& file);

// The colour indices that the template tooltip labels: 1 (a white label)
// where the colour item's mark colour is not opaque black, else 0.
VEK_EXPORT std::map<int, int> templateLabelColours(const ColorItemMap* items);

}  // namespace stitchbed
