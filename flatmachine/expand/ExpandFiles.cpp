// The "_EXP" side files: the expanded pattern that the compile program reads
// in place of the drawn one.

#include "flatmachine/DocumentPath.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/compile/CompileState.h"

#include "compiler/exports/CompileImpl.h"
#include "utility/bitmap/BmpFile.h"

#include <QFile>
#include <QImage>

#include <array>
#include <cstring>

namespace velmar {
namespace {

// DeleteExpandFile walks this list, while SaveExpandFile names the same seven extensions one by
// one. An extension added there has to be added here too, or its file survives the deletion.
constexpr std::array<const char16_t*, 7> kExpandExtensions{u".BMP", u".INA", u".JQD", u".OPT",
                                                           u".YSY", u".1X1", u".PXP"};

// Indexes into the parts of the conversion's buffers; a wrong number would write another part
// under the extension.
enum Slot : std::size_t {
    KnitSlot = 6,
    IntarsiaSlot = 7,
    JacquardSlot = 8,
    FuncLineSlot = 9,
    PxpSlot = 15
};

// The mark goes between base and extension: a base of "A" with ".BMP" gives "A_EXP.BMP".
QString ExpandName(const QString& documentPath, const char16_t* extension) {
    return CompileFileBase(documentPath) + QStringLiteral("_EXP") + QString::fromUtf16(extension);
}

// The plain side file copied whole over its "_EXP" name.
void CopySideFile(const QString& documentPath, const char16_t* extension) {
    const QString copy = ExpandName(documentPath, extension);
    // QFile::copy does not overwrite an existing file, so the old copy must go first. If the plain
    // file is absent, no outdated copy stays behind.
    QFile::remove(copy);
    QFile::copy(CompileFileBase(documentPath) + QString::fromUtf16(extension), copy);
}

}  // namespace

ExpandOutcome ConvertSavedDocument(const QString& documentPath, compile::tagHcdBufferInfo& buffers,
                                   const compile::tagMachineCompileParameter& record) {
    return compile::CCompileImpl::CF_9(documentPath, buffers, record) != 0 ? ExpandOutcome::Expanded
                                                                           : ExpandOutcome::Failed;
}

// Replaces the function that ExecuteExpandKnit calls on the saved document.
void CVelmarType::SetExpandConversion(ExpandConversion conversion) {
    m_compile->m_expandConversion = std::move(conversion);
}

void CVelmarType::DeleteExpandFile(const QString& documentPath) {
    for (const char16_t* extension : kExpandExtensions) {
        QFile::remove(ExpandName(documentPath, extension));
    }
}

// Four files are written from converted parts and two are copied from the plain side files. The
// last is a single row as wide as the knit part, created here and skipped if that fails.
void CVelmarType::SaveExpandFile(const QString& documentPath, compile::tagHcdBufferInfo& buffers) {
    SaveExpandFile(ExpandName(documentPath, u".BMP"), buffers.parts[KnitSlot]);
    SaveExpandFile(ExpandName(documentPath, u".INA"), buffers.parts[IntarsiaSlot]);
    SaveExpandFile(ExpandName(documentPath, u".JQD"), buffers.parts[JacquardSlot]);
    SaveExpandFile(ExpandName(documentPath, u".OPT"), buffers.parts[FuncLineSlot]);
    CopySideFile(documentPath, u".YSY");
    CopySideFile(documentPath, u".1X1");
    compile::tagDataBufferInfo& pxp = buffers.parts[PxpSlot];
    if (pxp.Create(buffers.parts[KnitSlot].width, 1, 1)) {
        SaveExpandFile(ExpandName(documentPath, u".PXP"), pxp);
    }
}

bool CVelmarType::SaveExpandFile(const QString& filePath,
                                 const compile::tagDataBufferInfo& buffer) {
    const int width = static_cast<int>(buffer.width);
    const int height = static_cast<int>(buffer.height);
    // Keeps the copy loop inside the buffer. The product is taken in 64 bits: 70000 by 70000 would
    // wrap in 32 and could pass as small enough.
    if (width <= 0 || height <= 0 || buffer.data == nullptr ||
        std::uint64_t{buffer.width} * buffer.height > buffer.length) {
        return false;
    }
    QImage bitmap(width, height, QImage::Format_Indexed8);
    if (bitmap.isNull()) {
        return false;
    }
    for (int row = 0; row < height; ++row) {
        // Copied row by row because QImage pads its lines to 4 bytes while the buffer's rows are
        // packed: a row of 5 cells takes 8 bytes in the bitmap.
        std::memcpy(bitmap.scanLine(row), buffer.data.get() + std::size_t(row) * buffer.width,
                    buffer.width);
    }
    bitmap.setColorTable(GetCanvasPalette(stitchbed::kViewTypeInvalid.toString())->colorTable());
    return handykit::SaveBmpFile(bitmap, filePath);
}

}  // namespace velmar
