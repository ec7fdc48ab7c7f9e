#pragma once

#include "platform/support/Export.h"

#include <functional>

namespace handykit {

// Runs `paint` on a thread of Qt's global pool and waits for it; on the
// calling thread where the pool has no thread free or does not start one in
// time. Qt's raster painter (Qt 6.4, which the suite builds with) hands every
// batch of a long stroke's spans to that pool, a wake-up of its threads each,
// unless it paints on one of them: for a line across a wide canvas the
// wake-ups cost several times the filling, one hand-off a picture does not.
// `paint` may paint only into images, never onto widgets or pixmaps. What it
// throws, the caller gets.
VEK_EXPORT void paintOnPoolThread(const std::function<void()>& paint);

}  // namespace handykit
