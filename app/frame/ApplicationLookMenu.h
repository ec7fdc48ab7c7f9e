#pragma once

#include <QMenu>

#include <cstdint>

namespace tarvex {

// The "Application Look" menu: one radio item for each look (commands 32826
// to 32838). Choosing one stores it as Main key 0 "ApplicationLook"; the
// item of the stored look carries the mark.
class ApplicationLookMenu : public QMenu {
    Q_OBJECT

public:
    explicit ApplicationLookMenu(QWidget* parent = nullptr);

    // The stored look; 32835 while none is stored.
    static std::uint32_t StoredLook();
    void OnApplicationLook(std::uint32_t id);
};

}  // namespace tarvex
