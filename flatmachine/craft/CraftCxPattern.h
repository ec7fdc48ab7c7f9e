#pragma once

#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "machinebase/MachineRecords.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <span>

namespace stitchbed {
class CStitchbedType;
}

namespace velmar {

class CraftCxPartRows;
struct tagCraftCxFields;
struct tagCraftCxSettings;

// The craft bill a pattern is made from.
struct CraftCxGenerateInput {
    const tagCraftCxFields& fields;
    const tagCraftCxSettings& settings;
    CraftCxPartRows& parts;
    CraftCxMachine machine;
    // Pictures a craft import keeps for the pattern: Keep Knit carries them
    // in place of the document's knit and intarsia canvases.
    const QImage* keptKnit = nullptr;
    const QImage* keptIntarsia = nullptr;
};

// The pattern a craft bill makes: the four canvases of the machine it is drawn
// for, the bitmaps drawn for them and the machine values the last drawing
// used. A canvas the machine lacks gets no bitmap.
class CraftCxPattern {
public:
    // The canvases of the view types below, in this order.
    enum Canvas { Knit, FuncLine, Intarsia, Jacquard, CanvasCount };
    static constexpr int kYarnPlaces = 16;

    explicit CraftCxPattern(stitchbed::CStitchbedType& machine);

    // The machine has a canvas of each of the four view types.
    static bool HasAllCanvases(stitchbed::CStitchbedType& machine);

    // 0 when the machine has no knit canvas.
    int KnitColumns() const;
    int KnitRows() const;
    const QImage* Bitmap(Canvas canvas) const { return m_bitmaps[canvas].get(); }
    QImage* Bitmap(Canvas canvas) { return m_bitmaps[canvas].get(); }
    // A knit picture made elsewhere stands for the whole pattern.
    void SetImportedPicture(std::unique_ptr<QImage> picture);

    // Makes the pattern anew from the craft bill, which it leaves as it is;
    // the final pattern is the one handed to the document. The machine values
    // are taken first. Stopped, with the rows drawn so far, when the bitmaps
    // cannot be made or the piece does not fit (after a message).
    CraftCxGenerateResult Generate(const CraftCxGenerateInput& input, bool final);
    // New empty bitmaps as large as their canvases. False, after "out of
    // memory" and with no bitmap left, when one cannot be made.
    bool InitBitmap();
    void FreeBitmap();

    // Copies of the bitmaps, each with its canvas's palette, appended as knit,
    // intarsia, jacquard, function line; only the imported picture as knit
    // when there is one. A copy that cannot be made is left out.
    void GetBitmapList(std::list<stitchbed::BitmapInfoTag>& bitmaps) const;
    // The yarn carriers 1 to 16 and the side each starts from: carriers 1 to
    // 8 on the left, the others unused, then the craft bill's main and neck
    // carriers where the last drawing puts them.
    void GetYarnPlaces(std::span<std::uint8_t, kYarnPlaces> places, const tagCraftCxFields& fields,
                       const tagCraftCxSettings& settings) const;
    // The drawn cells of the knit bitmap, cut to their bounds and given the
    // knit palette; null without any.
    std::unique_ptr<QImage> PreviewPicture() const;

private:
    QImage WithPalette(QImage copy, Canvas canvas) const;

    stitchbed::CStitchbedType& m_machine;
    std::array<const stitchbed::CanvasInfoTag*, CanvasCount> m_canvases{};
    std::array<std::unique_ptr<QImage>, CanvasCount> m_bitmaps;
    std::unique_ptr<QImage> m_importedPicture;
    // Velmar's System and the craft setting Yarn2Position at the last drawing.
    int m_nSystem = 0;
    int m_nYarn2Position = 0;
};

}  // namespace velmar
