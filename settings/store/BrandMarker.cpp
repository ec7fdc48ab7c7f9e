/*
 * Keeps a two-way mode as the presence of a marker file: mode() asks about both folders afresh on
 * each call, and setMode creates the marker in the user's folder or removes it from both, with
 * only the folder names held in between.
 */
#include "settings/store/BrandMarker.h"

#include "language/LanguageHelper.h"
#include "platform/folders/BrandMarkerRule.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/Message.h"

#include <QFile>
#include <QFileInfo>

namespace prefsmith {

BrandMarker::BrandMarker(const QString& userFolder, const QString& installFolder)
    : m_userFolder(userFolder), m_installFolder(installFolder) {}

BrandMarker BrandMarker::ofThisProgram() {
    return BrandMarker(platform::userDataFolder(), platform::programFolder());
}

int BrandMarker::mode() const {
    return isPresent() ? 0 : 1;
}

void BrandMarker::setMode(int mode) const {
    if (mode == 0) {
        if (!isPresent()) {
            create();
        }
        return;
    }
    remove(platform::brandMarkerIn(m_userFolder));
    remove(platform::brandMarkerIn(m_installFolder));
}

bool BrandMarker::isPresent() const {
    return platform::brandMarkerPresent(m_userFolder, m_installFolder);
}

void BrandMarker::create() const {
    QFile marker(platform::brandMarkerIn(m_userFolder));
    // NewOnly makes open() fail if the file exists, so an existing marker is left as it is;
    // nothing is written into a new one.
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        marker.close();
    }
}

void BrandMarker::remove(const QString& marker) {
    // A missing marker is already the wanted result, so it gets no report.
    if (!QFileInfo::exists(marker)) {
        return;
    }
    QFile file(marker);
    if (file.remove()) {
        return;
    }
    const QString text =
        CLanguageHelper::GetLangString(u"The brand marker %1 could not be removed:\n%2"_qs)
            .arg(marker, file.errorString());
    platform::String_Print(u"Prefsmith"_qs, __LINE__, platform::kJournalError, text);
    prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
}

}  // namespace prefsmith
