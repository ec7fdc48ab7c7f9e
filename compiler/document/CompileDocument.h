#pragma once

#include "compiler/workparams/WorkParams.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>

namespace compile {

// What a compile keeps of one canvas of a pattern document besides its
// cells: its view type, stored size, data rectangle and function-line
// columns. The cells go to a part buffer.
struct CanvasInfoTag {
    static constexpr int kMaxFuncItems = 100;

    QString viewType;
    std::int32_t width = 0;
    std::int32_t height = 0;
    platform::Rect data;
    std::int32_t funcCount = 0;
    std::array<platform::Rect, kMaxFuncItems> funcColumns{};
};

// No view type, no size and no function-line columns.
VEK_EXPORT void ClearCanvasRecord(CanvasInfoTag& canvas);

// Gives the document's work block the defaults of a document that stores
// none: value 0, every word 180, the four byte tables 40, and the last table
// 2, 2, 4, 4 ... 16, 16 over and over.
VEK_EXPORT void ResetWorkBlock(OlderWorkLayout& block);

// What a compile reads of a pattern document besides its part buffers.
struct tagCompileDocument {
    // Value 0 is the machine type.
    static constexpr std::array<std::int32_t, 4> kResetValues{2, 0, 0, 1};

    QString pluginFile;
    std::array<std::int32_t, 4> values = kResetValues;
    // The work parameters in their 1282-byte older layout; zeroed until a
    // document's work pages reset it.
    OlderWorkLayout workBlock;
    // The compile options stored with the document, by name.
    std::map<QString, std::int32_t> options;
    CanvasInfoTag knit;
    CanvasInfoTag intarsia;
    CanvasInfoTag funcLine;
    CanvasInfoTag jacquard;
};

}  // namespace compile
