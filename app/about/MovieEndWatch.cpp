#include "app/about/MovieEndWatch.h"

namespace tarvex {

bool MovieEndWatch::OnPosition(std::int64_t positionMs) {
    // The position counts in whole seconds, as the player reports it.
    if (positionMs / 1000 != 0) {
        m_started = true;
        return false;
    }
    return m_started;
}

}  // namespace tarvex
