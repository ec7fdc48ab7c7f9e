#include "platform/storage/GsfObjects.h"

#include <gsf/gsf-utils.h>

#include <mutex>

namespace platform::gsf {

void ObjectUnref::operator()(void* object) const noexcept {
    g_object_unref(object);
}

void initialize() {
    static std::once_flag initialized;
    std::call_once(initialized, gsf_init);
}

}  // namespace platform::gsf
