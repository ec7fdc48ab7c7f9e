// The factory exports through which the editor makes and frees the flat
// machine's objects. An object is always freed here, by the library that
// allocated it.

#include "flatmachine/VelmarType.h"
#include "machinebase/StitchbedExports.h"

#include <exception>

namespace {

// Nothing thrown inside the plug-in crosses into the editor: a machine type
// that cannot be made is nullptr.
stitchbed::CStitchbedType* MakeMachine(const QString& factoryName, const QString& machineName) {
    try {
        return new velmar::CVelmarType(factoryName, machineName);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

stitchbed::CStitchbedType* CreateStitchbed(const QString& factoryName) {
    return MakeMachine(factoryName, {});
}

stitchbed::CStitchbedType* CreateStitchbed2(const QString& factoryName,
                                            const QString& machineName) {
    return MakeMachine(factoryName, machineName);
}

void FreeStitchbed(stitchbed::CStitchbedType* machine) {
    delete machine;
}
