/*
 * Gives the base library factory exports that neither make nor free anything.
 */
#include "machinebase/StitchbedExports.h"

stitchbed::CStitchbedType* CreateStitchbed(const QString&) {
    return nullptr;
}

void FreeStitchbed(stitchbed::CStitchbedType*) {}
