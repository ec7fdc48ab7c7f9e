// The template picture file over any bytes, read by a machine type with a
// function-line canvas and one further view: the reader either reads it or
// refuses it, and every entry it leaves in the list holds a bitmap of the
// size that its view calls for.

#include "fuzz/FuzzTarget.h"
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using stitchbed::BitmapInfoTag;
using stitchbed::CanvasInfoTag;

constexpr int kFuncLineWidth = 6;

// A machine of type 2 whose files carry its yarn canvas from version 0x204 on.
class FuzzMachine : public stitchbed::CStitchbedType {
public:
    FuzzMachine() {
        auto funcLine = std::make_unique<CanvasInfoTag>();
        funcLine->strViewType = QStringLiteral("VIEW_TYPE_FUNC_LINE");
        funcLine->szCanvas = {kFuncLineWidth, 8};
        m_canvases.push_back(std::move(funcLine));
        auto yarn = std::make_unique<CanvasInfoTag>();
        yarn->strViewType = QStringLiteral("VIEW_TYPE_YARN");
        m_canvases.push_back(std::move(yarn));
    }

    int GetMachineType() override { return 2; }

    using CStitchbedType::GetBitmapViewFromTPF;
    bool GetBitmapViewFromTPF(int version, platform::ArchiveReader& archive,
                              std::list<BitmapInfoTag>& bitmaps, int width, int height) override {
        return version > 0x203 &&
               GetBitmapViewFromTPF(archive, bitmaps, width, height,
                                    QStringLiteral("VIEW_TYPE_YARN"), QStringLiteral("YrnData"));
    }
};

QString inputPath() {
    static const QTemporaryDir folder;
    return folder.filePath(QStringLiteral("input.TPF"));
}

// The picture and the views share its size; the function lines are as wide
// as their canvas and as high as the picture.
bool soundList(const std::list<BitmapInfoTag>& bitmaps) {
    if (bitmaps.empty()) {
        return true;
    }
    const std::shared_ptr<QImage>& picture = bitmaps.front().pBitmap;
    if (!picture || bitmaps.front().strViewType != QStringLiteral("VIEW_TYPE_INVALID")) {
        return false;
    }
    for (const BitmapInfoTag& entry : bitmaps) {
        if (!entry.pBitmap || entry.pBitmap->format() != QImage::Format_Indexed8) {
            return false;
        }
        const QSize expected = entry.strViewType == QStringLiteral("VIEW_TYPE_FUNC_LINE")
                                   ? QSize(kFuncLineWidth, picture->height())
                                   : picture->size();
        if (entry.pBitmap->size() != expected) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = inputPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
        std::abort();
    }
    file.close();
    FuzzMachine machine;
    std::list<BitmapInfoTag> bitmaps;
    const bool read = machine.GetBitmapFromTPF(path, bitmaps, false);
    vekfuzz::require((!read || !bitmaps.empty()) && soundList(bitmaps));
    return 0;
}
