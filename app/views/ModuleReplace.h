#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <optional>

namespace tarvex {

// The cells of `canvas` inside `range` (normalised and clipped to the
// canvas), in the canvas's format; null when the range holds only colour 0.
QImage RangeBlock(const QImage& canvas, const platform::Rect& range);

// The cells a module replace searches: `data` shrunk to the bounding box of
// the canvas's non-zero cells there, then met with `selection` (normalised)
// when there is one. None when no cell of it is non-zero.
std::optional<platform::Rect> ModuleReplaceArea(const QImage& canvas, const platform::Rect& data,
                                                const std::optional<platform::Rect>& selection);

// Replaces, in the 8-bit `target`, every occurrence of the 8-bit `find` by
// `replace`, trying top rows from the top and within a row left columns
// from the left; after a replacement the row goes on behind the replaced
// block, so matches in one row never overlap, while later rows see the
// changed cells. False, and nothing changes, when `replace` differs in size
// from `find`, `find` is empty or larger than `target`, or nothing matches.
bool ReplaceModule(QImage& target, const QImage& find, const QImage& replace);

}  // namespace tarvex
