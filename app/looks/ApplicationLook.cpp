#include "app/looks/ApplicationLook.h"

#include "app/dialogs/BackgroundImage.h"
#include "app/looks/LookTable.h"
#include "settings/groups/MainSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace tarvex {

ApplicationLook::ApplicationLook(AskPicture askPicture)
    : m_askPicture(std::move(askPicture)), m_nLookId(StoredLook()) {}

std::uint32_t ApplicationLook::StoredLook() {
    const auto stored = static_cast<std::uint32_t>(GetMainParameters(MainApplicationLook));
    return stored >= kFirstLook && stored <= kLastLook ? stored : kDefaultLook;
}

void ApplicationLook::LoadStoredImageLook() {
    ImageLookValues values = LoadBackgroundImageChoice();
    values.textColour = static_cast<std::uint32_t>(GetMainParameters(MainSkinImageColor));
    CurrentImageLook() = values;
}

bool ApplicationLook::OnApplicationLook(std::uint32_t id) {
    const bool atStartUp = (id & kAtStartUp) != 0;
    id &= ~kAtStartUp;
    std::unique_ptr<QStyle> look = MakeLookStyle(id);
    if (!look) {
        return false;
    }
    if (id == kImageLook) {
        if (atStartUp) {
            LoadStoredImageLook();
        }
        const ImageLookValues& values = CurrentImageLook();
        const bool pictureThere = values.internalPicture || QFileInfo(values.picturePath).isFile();
        if ((!atStartUp || !pictureThere) && !m_askPicture()) {
            // At start-up the window has no look of its own yet: it takes the
            // default one, and the stored choice stays for the next start.
            if (atStartUp) {
                Install(kDefaultLook, MakeLookStyle(kDefaultLook));
            }
            return false;
        }
    }
    Install(id, std::move(look));
    SetMainParameters(MainApplicationLook, static_cast<int>(id));
    return true;
}

void ApplicationLook::Install(std::uint32_t id, std::unique_ptr<QStyle> look) {
    m_nLookId = id;
    // The application owns the look from here on and drops the previous one;
    // every widget is polished and drawn again in the new look.
    QApplication::setStyle(look.release());
}

}  // namespace tarvex
