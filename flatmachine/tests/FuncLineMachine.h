#pragma once

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmartest {

// A machine with canvases of its own shape, for a command on its function
// line, with the main window a fake.
class FuncLineMachine : public MachineDatabaseCopy {
protected:
    // Call from SetUp, under ASSERT_NO_FATAL_FAILURE.
    void MakeMachine(int width, int height) {
        UseShapedCanvases(width, height);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        stitchbed::CanvasInfoTag* canvas = nullptr;
        ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, u"VIEW_TYPE_FUNC_LINE"_qs));
        m_canvas = canvas;
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    stitchbed::CanvasInfoTag* m_canvas = nullptr;
    FakeCommandHost m_host;
};

}  // namespace velmartest
