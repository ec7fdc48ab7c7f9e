// The module that the plug-in loader's tests load.

#include "platform/support/Export.h"

extern "C" VEK_EXPORT int PluginFixtureAnswer(int question) {
    return question + 1;
}

extern "C" VEK_EXPORT const char* PluginFixtureText() {
    return "kept in the module";
}
