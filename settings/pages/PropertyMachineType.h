#pragma once

#include "platform/support/Export.h"
#include "settings/pages/BoundPage.h"

#include <QString>

class QButtonGroup;
class QCheckBox;

namespace prefsmith {

// The "Machine Type" settings page: the arrangement of knitting systems
// (Velmar key 15) and the pull board (key 16). Its static conversions between
// the stored machine kind, the number of knitting systems and the display
// names serve the whole suite.
class VEK_EXPORT CPropertyMachineType : public prefsmith::BoundPage {
    Q_OBJECT

public:
    explicit CPropertyMachineType(QWidget* parent = nullptr);

    bool OnApply() override;

    // The number of systems of the stored machine kind.
    static int GetSystemNumber();
    // The number of systems of `kind`.
    static int GetSystemNumber(int kind);
    // The machine kind of a number of systems.
    static int GetSystem(int systems);
    // The translated name of `kind`; -1 names the stored kind.
    static void GetSystemName(QString& name, int kind);
    // The translated name of a number of systems; -1 names the stored kind's.
    static void GetSystemName4(QString& name, int systems);

    QButtonGroup& kinds() const { return *m_kinds; }
    QCheckBox& pullBoard() const { return *m_pullBoard; }

protected:
    void OnInitDialog() override;

private:
    int m_kind;
    int m_pullBoardValue;
    QButtonGroup* m_kinds;
    QCheckBox* m_pullBoard;
};

}  // namespace prefsmith
