/*
 * Derives the brand-mode flag by negating the marker probe; `settings.brevane` is ORed in
 * afterwards, so it can turn the flag on but never off.
 */
#include "cntcompiler/BrandMode.h"

#include "platform/folders/BrandMarkerRule.h"

namespace pellok {

bool ProbeBrandMode(const QString& programFolder) {
    return !platform::brandMarkerPresent(platform::userDataFolder(), programFolder);
}

bool BrandModeAtStart(const CompileSettings& settings, const QString& programFolder) {
    const QString folder = programFolder.isEmpty() ? platform::programFolder() : programFolder;
    return ProbeBrandMode(folder) || settings.brevane;
}

}  // namespace pellok
