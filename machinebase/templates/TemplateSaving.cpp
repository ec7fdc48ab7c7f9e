#include "machinebase/StitchbedType.h"
#include "platform/database/Database.h"

namespace stitchbed {

bool CStitchbedType::TemplateSave(const platform::Rect& /*rect*/, const CanvasInfoTag* /*canvas*/) {
    return false;
}

bool CStitchbedType::TemplateSaveView(const platform::Rect& /*rect*/,
                                      platform::db::Recordset& /*row*/,
                                      platform::ArchiveWriter* /*file*/,
                                      const QString& /*viewType*/, const QString& /*column*/) {
    return false;
}

bool CStitchbedType::TemplateSaveView(const platform::Rect& /*rect*/,
                                      platform::db::Recordset& /*row*/,
                                      platform::ArchiveWriter* /*file*/) {
    return true;
}

bool CStitchbedType::InputTemplateName(const QImage* /*preview*/, tagTemplateSaveData& /*data*/) {
    return false;
}

}  // namespace stitchbed
