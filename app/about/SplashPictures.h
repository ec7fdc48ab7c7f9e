#pragma once

#include <QImage>

#include <cstdint>

namespace tarvex {

// The start-up pictures by their resource numbers.
inline constexpr int kSplashPictures[] = {198, 200, 201, 199};

// The picture for the process clock `clockMs`: index clock modulo 4 of
// kSplashPictures.
int SplashPictureId(std::int64_t clockMs);

// Start-up picture `id` of kSplashPictures (drawn, 480 x 300); a null image
// for any other number.
QImage SplashPicture(int id);

}  // namespace tarvex
