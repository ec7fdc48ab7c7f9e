#pragma once

// A flat-machine pattern drawn in this process and saved as the editor saves
// it, for the expand tests: the machine with its compile program folder
// open to the test, and the document's side of a save without windows.
#include "app/document/PatternDocumentStore.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>

namespace expandtest {

// The colour of the user micro the expansion tests draw and expand.
inline constexpr std::uint8_t kMicro = 125;

struct TestMachine : velmar::CVelmarType {
    using CVelmarType::CVelmarType;
    using CVelmarType::m_strDllPath;

    QImage& Bitmap(const QString& viewType) {
        stitchbed::CanvasInfoTag* canvas = nullptr;
        EXPECT_TRUE(GetCanvasInfo(canvas, viewType));
        return *canvas->pBitmap;
    }
    // A cell by pattern row, counted from the bottom.
    void Cell(const QString& viewType, int row, std::uint32_t column, std::uint8_t value) {
        QImage& bitmap = Bitmap(viewType);
        bitmap.scanLine(bitmap.height() - 1 - row)[column] = value;
    }
    void FuncLine(int row, std::uint32_t typeId, std::uint32_t group, std::uint8_t value) {
        Cell(u"VIEW_TYPE_FUNC_LINE"_qs, row, compile::CCompileAssist::GetFuncOffset(typeId, group),
             value);
    }
    // Micro colour `micro` of UWD item 1 knits colour 1 on its first `rows`
    // UWD rows.
    void SetUserMicro(std::uint8_t micro, int rows) {
        std::vector<std::uint8_t>& uwd = UserMicros();
        uwd.assign(compile::UwdBlockBytes, 0);
        for (std::size_t uwdRow = 0; uwdRow < static_cast<std::size_t>(rows); ++uwdRow) {
            uwd[uwdRow * compile::UwdRowBytes + (micro - compile::FirstUserMicroColor)] = 1;
        }
    }
};

class MachineOnlyParts : public tarvex::DocumentParts {
public:
    explicit MachineOnlyParts(stitchbed::CStitchbedType& machine) : m_machine(machine) {}
    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine&) override {
        return &m_machine;
    }
    void BuildViews() override {}
    stitchbed::CBaseActionPage* WorkPageWindow(const QString&) override { return nullptr; }

private:
    stitchbed::CStitchbedType& m_machine;
};

// Saves the machine's pattern as `path`; false when it cannot be written.
inline bool SavePattern(const QString& path, stitchbed::CStitchbedType& machine) {
    MachineOnlyParts parts(machine);
    return static_cast<bool>(
        tarvex::PatternDocumentStore::Save(path, u"Velmar.dll"_qs, machine, parts));
}

}  // namespace expandtest
