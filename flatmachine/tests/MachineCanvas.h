#pragma once

#include "machinebase/StitchbedType.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace velmartest {

// The canvas entry of `viewType` that `machine` holds; the test fails when it holds none.
inline stitchbed::CanvasInfoTag& canvasInfoOf(stitchbed::CStitchbedType& machine,
                                              const QString& viewType) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    EXPECT_TRUE(machine.GetCanvasInfo(canvas, viewType));
    return *canvas;
}

// The canvas bitmap of `viewType` that `machine` holds.
inline QImage& canvasOf(stitchbed::CStitchbedType& machine, const QString& viewType) {
    return *canvasInfoOf(machine, viewType).pBitmap;
}

}  // namespace velmartest
