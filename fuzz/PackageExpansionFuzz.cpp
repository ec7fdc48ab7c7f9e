// The Converting stage over the canvases of a document holding packages:
// the knit cells, the package rows' function-line items and the intarsia
// cells come from the input, so package definitions of every shape are
// read and laid over the rows under the end mark. The stage either expands
// them or stops with a compile message, never reading or writing outside
// its canvases and never growing without bound.
//
// Input: one byte of compile options (bit 0 option 44, bit 1 option 45,
// bit 2 option 1, bits 3 to 5 option 21), the width and the height, then
// the knit cells row by row from the bottom, five function-line items a row
// (1.3, 1.4, 1.5, 1.6, 20.1) and the intarsia cells. Missing bytes are 0.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzTarget.h"

#include <array>
#include <span>

namespace {

constexpr std::uint32_t kMostWidth = 24;
constexpr std::uint32_t kLeastHeight = 8;
constexpr std::uint32_t kMoreHeight = 40;

constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 5> kItems{
    {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {20, 1}}};

class InputBytes {
public:
    explicit InputBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint8_t Next() { return m_next < m_bytes.size() ? m_bytes[m_next++] : 0; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vekfuzz::quietPresenter().clear();
    InputBytes input(std::span<const std::uint8_t>(data, size));
    compile::tagMachineCompileParameter options;
    const std::uint8_t flags = input.Next();
    options[compile::OptionAutoPackagePage] = flags & 1;
    options[compile::OptionEnablePartialPackage] = (flags >> 1) & 1;
    options[compile::OptionDeleteExpandEmpty] = (flags >> 2) & 1;
    options[compile::Option191To198] = (flags >> 3) & 7;
    const std::uint32_t width = 1 + input.Next() % kMostWidth;
    const std::uint32_t height = kLeastHeight + input.Next() % kMoreHeight;

    compile::tagHcdBufferInfo document;
    for (const std::size_t slot :
         {compile::KnitImageSlot, compile::IntarsiaImageSlot, compile::JacquardImageSlot}) {
        document.parts[slot].Create(width, height, 0);
    }
    compile::tagDataBufferInfo& funcLine = document.parts[compile::FuncLineImageSlot];
    funcLine.Create(compile::FuncLineColumns, height, 0);
    document.parts[compile::UwdSlot].Alloc(compile::UwdBlockBytes);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            document.parts[compile::KnitImageSlot].SetAt(row, column, input.Next());
        }
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        for (const auto& [line, item] : kItems) {
            funcLine.SetAt(row, compile::CCompileAssist::GetFuncOffset(line, item), input.Next());
        }
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            document.parts[compile::IntarsiaImageSlot].SetAt(row, column, input.Next());
        }
    }

    compile::tagMachineCompileInfo info;
    compile::tagHcdBufferInfo output;
    if (compile::CCompileCore().Convert(document, info, options, output)) {
        const compile::tagDataBufferInfo& knit = output.parts[compile::KnitImageSlot];
        vekfuzz::require(knit.IsEmpty() ||
                         knit.bytes().size() == std::size_t{knit.width} * knit.height);
    }
    return 0;
}
