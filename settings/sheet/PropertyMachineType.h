#pragma once

#include "platform/support/Export.h"

#include <QString>

// The "Machine Type" settings page. Its static conversions between the stored
// machine kind (Velmar key 15 "System"), the number of knitting systems and the
// display names serve the whole suite.
class VEK_EXPORT CPropertyMachineType {
public:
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
};
