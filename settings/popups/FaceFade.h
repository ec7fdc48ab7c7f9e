#pragma once

#include "platform/support/Export.h"

#include <vector>

namespace prefsmith {

// The alphas an image face passes through as it fades in over `steps`
// steps (0 counts as 10): equal steps of (steps + 254) / steps, the last one
// cut at 255.
VEK_EXPORT std::vector<int> fadeAlphas(int steps);

// The fade of one face, a step at a time; the face starts invisible.
class VEK_EXPORT FaceFade {
public:
    explicit FaceFade(int steps);

    int alpha() const { return m_alpha; }
    bool done() const { return m_alpha >= 255; }
    // The next alpha; stays at 255 once there.
    int step();

private:
    int m_alpha = 0;
    int m_step;
};

}  // namespace prefsmith
