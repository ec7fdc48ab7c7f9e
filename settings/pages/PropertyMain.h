#pragma once

#include "platform/support/Export.h"
#include "settings/pages/BoundPage.h"
#include "settings/pages/KeyedControls.h"

#include <QString>

class QLineEdit;

namespace prefsmith {

// The "Advance" settings page: the main program's display, workspace, grid,
// editing and start-up options (group Main, and the hint scale of group Hint).
class VEK_EXPORT CPropertyMain : public prefsmith::BoundPage {
    Q_OBJECT

public:
    explicit CPropertyMain(QWidget* parent = nullptr);

    bool OnApply() override;

    // The control that edits Main key `key`; null for none.
    QWidget* control(int key) const;
    QLineEdit& hintScale() const { return *m_hintScaleEdit; }
    QLineEdit& tempPath() const { return *m_tempPathEdit; }

protected:
    void OnInitDialog() override;
    bool CheckData() override;

private:
    void addControls();
    void OnBrowse();

    int m_hintScale;
    QString m_tempPath;
    // The Main keys.
    prefsmith::KeyedControls m_controls;
    QLineEdit* m_hintScaleEdit = nullptr;
    QLineEdit* m_tempPathEdit = nullptr;
};

}  // namespace prefsmith
