#pragma once

// Stitchbed and the machine plug-ins build with hidden symbols, so that the
// classes of one library never interpose those of another; what they share
// is marked with this.
#define STITCHBED_EXPORT __attribute__((visibility("default")))
