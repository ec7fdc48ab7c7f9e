/*
 * Warns about a replaced database; the sentence is translated before the name goes in at %1,
 * because the lookup needs the base text unchanged.
 */
#include "settings/boxes/ReplacedDatabase.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

namespace prefsmith {

void ReportReplacedDatabase(const QString& movedAside) {
    if (movedAside.isEmpty()) {
        return;
    }
    Message(
        CLanguageHelper::GetLangString(
            u"The database was damaged. It was moved aside as %1 and replaced by a fresh copy."_qs)
            .arg(movedAside),
        {}, MB_OK | MB_ICONWARNING);
}

}  // namespace prefsmith
