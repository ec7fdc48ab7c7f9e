#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QStyle;

namespace tarvex {

// The look command: installs one of the application looks for the whole
// program and stores it as Main key 0 "ApplicationLook".
class ApplicationLook {
public:
    // Marks the call of the frame's creation, which installs the stored look.
    static constexpr std::uint32_t kAtStartUp = 0x80000000U;

    // Shows "Background Image"; true when it ended with OK.
    using AskPicture = std::function<bool()>;

    explicit ApplicationLook(AskPicture askPicture);

    // The stored look; the default look while none (or an unknown one) is
    // stored.
    static std::uint32_t StoredLook();

    // Installs look `id`, with kAtStartUp at start-up. The Image look asks for
    // its picture when chosen from the menu, and at start-up when its picture
    // file is missing; any answer but OK keeps the look in place (at start-up
    // the default look) and stores nothing (false).
    bool OnApplicationLook(std::uint32_t id);
    // The command of the look in place.
    std::uint32_t GetLookId() const { return m_nLookId; }

private:
    // The Image look's values as stored, taken at start-up.
    static void LoadStoredImageLook();
    void Install(std::uint32_t id, std::unique_ptr<QStyle> look);

    AskPicture m_askPicture;
    std::uint32_t m_nLookId;
};

}  // namespace tarvex
