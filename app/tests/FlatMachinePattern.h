#pragma once

// What tests of flat-machine patterns in the editor's main window share: the
// machine menu's commands, two drawn rows of jersey, the boxes shown.
#include "app/document/TarvexDoc.h"
#include "app/frame/MachineCommandMap.h"
#include "app/frame/MachineMenuBridge.h"
#include "app/frame/MainFrame.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace tarvex {

// The frame's action of the flat machine's command `id`; null when none.
inline QAction* MachineAction(const MainFrame& frame, std::uint32_t id) {
    for (const auto& [frameCommand, shown] : frame.machineMenu().actions()) {
        if (frame.machineCommands().pluginCommand(frameCommand) == id) {
            return shown;
        }
    }
    return nullptr;
}

// Two rows at the bottom of the knit canvas, `bottom` under `above` across
// twelve needles, knitted with `carrier` as the function line's carrier menu
// leaves it; the top row carries the end mark.
inline void DrawJersey(CTarvexDoc& document, std::uint8_t bottom, std::uint8_t above,
                       std::uint8_t carrier = 3) {
    stitchbed::CStitchbedType& machine = *document.GetStitchbed();
    stitchbed::CanvasInfoTag* knit = nullptr;
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs));
    ASSERT_TRUE(machine.GetCanvasInfo(funcLine, u"VIEW_TYPE_FUNC_LINE"_qs));
    QImage& cells = *knit->pBitmap;
    for (int x = 0; x < 12; ++x) {
        cells.scanLine(cells.height() - 1)[x] = bottom;
        cells.scanLine(cells.height() - 2)[x] = above;
    }
    QImage& lines = *funcLine->pBitmap;
    for (const stitchbed::FuncLineItem& item : funcLine->funcItemsInUse()) {
        if (item.byTypeId == 15 && item.byTypeIndex == 1) {
            lines.scanLine(lines.height() - 1)[item.rcColumn.left] = carrier;
            lines.scanLine(lines.height() - 2)[item.rcColumn.left] = carrier;
        }
        // The end mark on the top row drawn.
        if (item.byTypeId == 20 && item.byTypeIndex == 1) {
            lines.scanLine(lines.height() - 2)[item.rcColumn.left] = 1;
        }
    }
    document.SetModifiedFlag(true);
}

// Closes the "Compile Options" dialog, which comes before each compile
// while Velmar key 57 is set (a fresh store sets it), as `act` says.
inline void WhenCompileOptionsAppear(std::function<void(QDialog&)> act) {
    vektest::whenModalAppears<QDialog>([act = std::move(act)](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), u"CompileOptions"_qs) << "the first modal of a compile";
        act(dialog);
    });
}
inline void AcceptCompileOptions() {
    WhenCompileOptionsAppear([](QDialog& dialog) { dialog.accept(); });
}

}  // namespace tarvex
