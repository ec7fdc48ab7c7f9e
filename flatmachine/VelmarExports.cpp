// The factory exports through which the editor makes and frees the flat
// machine's objects. An object is always freed here, by the library that
// allocated it.

#include "flatmachine/VelmarType.h"
#include "machinebase/StitchbedExports.h"

#include <new>

stitchbed::CStitchbedType* CreateStitchbed(const QString& factoryName) {
    return new (std::nothrow) velmar::CVelmarType(factoryName, {});
}

stitchbed::CStitchbedType* CreateStitchbed2(const QString& factoryName,
                                            const QString& machineName) {
    return new (std::nothrow) velmar::CVelmarType(factoryName, machineName);
}

void FreeStitchbed(stitchbed::CStitchbedType* machine) {
    delete machine;
}
