// The module that the plug-in loader's tests load.

extern "C" __attribute__((visibility("default"))) int PluginFixtureAnswer(int question) {
    return question + 1;
}
