#pragma once

#include "platform/support/Export.h"
#include "settings/pages/BoundPage.h"
#include "settings/pages/KeyedControls.h"

namespace prefsmith {

// The "Flat Machine" settings page: the flat-machine plug-in's saving, export,
// check, thumbnail, safety-needle and jacquard options (group Velmar).
class VEK_EXPORT CPropertyFlat : public prefsmith::BoundPage {
    Q_OBJECT

public:
    explicit CPropertyFlat(QWidget* parent = nullptr);

    bool OnApply() override;

    // The control that edits Velmar key `key`; null for none.
    QWidget* control(int key) const { return m_controls.control(key); }

protected:
    void OnInitDialog() override;
    bool CheckData() override;
    void OnModified(const platform::WindowMessage& message) override;

private:
    // Takes the stored values and shows them.
    void LoadData();

    prefsmith::KeyedControls m_controls;
};

}  // namespace prefsmith
