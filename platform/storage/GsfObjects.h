#pragma once

#include <cstdio>
#include <memory>

// The storage service's hold on libgsf, for its own sources only. This header
// names no glib type (glib's headers clash with Qt's keywords); the sources
// that use it include libgsf's headers themselves.
namespace platform::gsf {

// Drops one reference to a GObject.
struct ObjectUnref {
    void operator()(void* object) const noexcept;
};

// Owns one reference to a libgsf object, dropped when it goes.
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

// Closes a stdio stream, which libgsf's file inputs and outputs work on.
struct CloseStream {
    void operator()(std::FILE* stream) const noexcept;
};
using StreamPtr = std::unique_ptr<std::FILE, CloseStream>;

// A stdio stream in `mode` over a descriptor of its own, a duplicate of
// `handle` (which stays its owner's); empty, with errno set, when none can be
// had.
StreamPtr streamOver(int handle, const char* mode);

// Registers libgsf's types once for the whole process, before the first use
// of any of them: libgsf registers a type lazily and not thread-safely, at
// its first use, otherwise. From then on libgsf's warnings and failed
// assertions go to the suite's journal instead of standard error.
void initialize();

}  // namespace platform::gsf
