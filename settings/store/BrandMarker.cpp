#include "settings/store/BrandMarker.h"

#include "language/LanguageHelper.h"
#include "platform/folders/Folders.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/Message.h"

#include <QFile>
#include <QFileInfo>

namespace prefsmith {
namespace {

const QString kMarkerName = QStringLiteral("Pellok.ini");

// No folder, no marker (never one in the working folder).
QString markerIn(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + kMarkerName;
}

}  // namespace

BrandMarker::BrandMarker(const QString& userFolder, const QString& installFolder)
    : m_userMarker(markerIn(userFolder)), m_installMarker(markerIn(installFolder)) {}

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
    remove(m_userMarker);
    remove(m_installMarker);
}

// Whatever stands under the marker's name counts, readable or not.
bool BrandMarker::isPresent() const {
    return QFileInfo::exists(m_userMarker) || QFileInfo::exists(m_installMarker);
}

void BrandMarker::create() const {
    QFile marker(m_userMarker);
    if (marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        marker.close();
    }
}

void BrandMarker::remove(const QString& marker) {
    if (!QFileInfo::exists(marker)) {
        return;
    }
    QFile file(marker);
    if (file.remove()) {
        return;
    }
    const QString text =
        CLanguageHelper::GetLangString(u"The brand marker %1 could not be removed (%2)."_qs)
            .arg(marker, file.errorString());
    platform::String_Print(u"Prefsmith"_qs, __LINE__, platform::kJournalError, text);
    Message(text, {}, MB_OK | MB_ICONWARNING);
}

}  // namespace prefsmith
