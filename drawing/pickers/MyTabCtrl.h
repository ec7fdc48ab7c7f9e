#pragma once

#include "platform/support/Export.h"

#include <QTabWidget>

namespace sketchkit {

// The tab control of the fill effect dialog: one tab per page, the first
// shown, exactly one page visible whichever tab is chosen.
class VEK_EXPORT CMyTabCtrl : public QTabWidget {
    Q_OBJECT

public:
    explicit CMyTabCtrl(QWidget* parent = nullptr);

    // Appends a tab of the base text `caption`, translated, that shows
    // `page`; the control takes the page.
    void AddTab(QWidget* page, const QString& caption);
};

}  // namespace sketchkit
