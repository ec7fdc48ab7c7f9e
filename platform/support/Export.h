#pragma once

// The suite's libraries build with hidden symbols, so that the classes of one
// library never interpose those of another; what a library offers the others
// is marked with this.
#define VEK_EXPORT __attribute__((visibility("default")))
