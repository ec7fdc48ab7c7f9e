#pragma once

#include <QMenu>

#include <cstdint>

namespace tarvex {

class ApplicationLook;

// The "Application Look" menu: one radio item for each look (commands 32826
// to 32838) that runs the look command; the item of the look in place
// carries the mark.
class ApplicationLookMenu : public QMenu {
    Q_OBJECT

public:
    explicit ApplicationLookMenu(ApplicationLook& look, QWidget* parent = nullptr);

    // The mark on the look in place.
    void OnUpdateApplicationLook();

private:
    ApplicationLook& m_look;
};

}  // namespace tarvex
