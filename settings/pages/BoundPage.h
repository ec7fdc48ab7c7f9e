#pragma once

#include "platform/support/Export.h"
#include "settings/pages/PageBindings.h"
#include "settings/sheet/PropertyPage.h"

#include <QStringList>

#include <vector>

class QFormLayout;

namespace prefsmith {

// A settings page whose values are bound to its controls.
class VEK_EXPORT BoundPage : public PropertyPage {
    Q_OBJECT

public:
    using PropertyPage::PropertyPage;

protected:
    // The change handler: marks the page modified and reads the controls back.
    void OnChange();
    // Group boxes titled `titles` in two columns, the first alone on the left
    // and the rest stacked on the right; their form layouts in title order.
    std::vector<QFormLayout*> addFrames(const QStringList& titles);

    PageBindings m_bindings;
};

}  // namespace prefsmith
