/*
 * Turns a craft bill into a knitting pattern: four indexed bitmaps, one per machine canvas, which
 * are handed out as copies. The constructor looks up the canvas records, and the bitmaps take
 * their sizes from them. Generate replaces the bitmaps, passes them with the bill to the generator
 * and stores the machine values that GetYarnPlaces reads afterwards, so the carrier places belong
 * to the last Generate call. GetBitmapList and PreviewPicture copy the finished bitmaps and add
 * the palettes of the machine's canvases. An imported picture replaces the drawn bitmaps in
 * GetBitmapList, but not in PreviewPicture.
 */
#include "flatmachine/craft/CraftCxPattern.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "machinebase/StitchbedType.h"
#include "platform/journal/Journal.h"
#include "settings/boxes/Message.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <optional>

namespace velmar {
namespace {

using stitchbed::BitmapInfoTag;

// Indexed by Canvas throughout, so an entry moved here without the enum would pair a bitmap with
// another canvas's record and palette.
constexpr std::array<QStringView, CraftCxPattern::CanvasCount> kPatternViewTypes{
    u"VIEW_TYPE_KNIT", u"VIEW_TYPE_FUNC_LINE", u"VIEW_TYPE_INTARSIA", u"VIEW_TYPE_JACQUARD"};
// The order in which the document takes the bitmaps.
constexpr std::array kHandOverOrder{CraftCxPattern::Knit, CraftCxPattern::Intarsia,
                                    CraftCxPattern::Jacquard, CraftCxPattern::FuncLine};
constexpr int kOneSystem = 1;

enum YarnPlace : std::uint8_t { Unused = 0, Left = 1, Right = 2 };
constexpr int kLeftCarriers = 8;

// The carrier of a setting that names a yarn colour; none for another value.
std::optional<std::size_t> carrierIndex(int yarnColour) {
    const std::uint8_t carrier =
        compile::CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(yarnColour & 0xFF));
    // Tested before the subtraction, since carrier 0 would wrap round to a huge index. Carriers 1
    // to 16 become indexes 0 to 15.
    if (carrier < 1 || carrier > CraftCxPattern::kYarnPlaces) {
        return std::nullopt;
    }
    return carrier - 1U;
}

void place(std::span<std::uint8_t, CraftCxPattern::kYarnPlaces> places, int yarnColour,
           std::uint8_t side) {
    if (const std::optional<std::size_t> index = carrierIndex(yarnColour)) {
        places[*index] = side;
    }
}

}  // namespace

CraftCxPattern::CraftCxPattern(stitchbed::CStitchbedType& machine)
    : m_machine(machine), m_nSystem(GetVelmarParameters(VelmarSystem)) {
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        // Starts as null so that a canvas the lookup does not set stays null, which KnitColumns,
        // KnitRows and InitBitmap test for.
        stitchbed::CanvasInfoTag* record = nullptr;
        m_machine.GetCanvasInfo(record, kPatternViewTypes[canvas].toString());
        m_canvases[canvas] = record;
    }
}

int CraftCxPattern::KnitColumns() const {
    return m_canvases[Knit] != nullptr ? m_canvases[Knit]->szCanvas.width() : 0;
}

int CraftCxPattern::KnitRows() const {
    return m_canvases[Knit] != nullptr ? m_canvases[Knit]->szCanvas.height() : 0;
}

// Null gives GetBitmapList back to the drawn bitmaps. Generate does not clear the picture, so it
// stands until the next call here.
void CraftCxPattern::SetImportedPicture(std::unique_ptr<QImage> picture) {
    m_importedPicture = std::move(picture);
}

bool CraftCxPattern::HasAllCanvases(stitchbed::CStitchbedType& machine) {
    return std::ranges::all_of(kPatternViewTypes, [&](QStringView viewType) {
        stitchbed::CanvasInfoTag* record = nullptr;
        return machine.GetCanvasInfo(record, viewType.toString());
    });
}

CraftCxGenerateResult CraftCxPattern::Generate(const CraftCxGenerateInput& input, bool final) {
    // Stored before anything can stop the drawing, so even a Stopped call changes what
    // GetYarnPlaces answers.
    m_nSystem = GetVelmarParameters(VelmarSystem);
    m_nYarn2Position = input.settings[CraftCxYarn2Position];
    FreeBitmap();
    // InitBitmap passes over a canvas without a record and still returns true, so the second test
    // is what stops a machine that lacks one. It also covers the dereferences of m_canvases and
    // m_bitmaps below, because a bitmap exists only where there is a record.
    if (!InitBitmap() || std::ranges::any_of(m_bitmaps, [](const auto& b) { return !b; })) {
        return CraftCxGenerateResult::Stopped;
    }
    const CraftCxCanvases canvases{
        .funcLineRecord = *m_canvases[FuncLine],
        .knit = LockedCanvas::Of(*m_bitmaps[Knit]),
        .funcLine = LockedCanvas::Of(*m_bitmaps[FuncLine]),
        .intarsia = LockedCanvas::Of(*m_bitmaps[Intarsia]),
        .jacquard = LockedCanvas::Of(*m_bitmaps[Jacquard]),
        .current = {
            .knit = input.keptKnit != nullptr ? input.keptKnit : m_canvases[Knit]->pBitmap.get(),
            .intarsia = input.keptIntarsia != nullptr ? input.keptIntarsia
                                                      : m_canvases[Intarsia]->pBitmap.get(),
            .jacquard = m_canvases[Jacquard]->pBitmap.get(),
            .funcLine = m_canvases[FuncLine]->pBitmap.get()}};
    for (const LockedCanvas* canvas :
         {&canvases.knit, &canvases.funcLine, &canvases.intarsia, &canvases.jacquard}) {
        if (canvas->bytes == nullptr) {
            return CraftCxGenerateResult::Stopped;
        }
    }
    CraftCxRun run(input.fields, input.settings, input.parts, canvases, input.machine, final);
    return CraftCxGenerator(run).Generate();
}

bool CraftCxPattern::InitBitmap() {
    for (std::size_t canvas = 0; canvas < CanvasCount; ++canvas) {
        const stitchbed::CanvasInfoTag* record = m_canvases[canvas];
        if (record == nullptr) {
            continue;
        }
        auto bitmap = std::make_unique<QImage>(record->szCanvas, QImage::Format_Indexed8);
        if (bitmap->isNull()) {
            platform::String_Print(u"CraftCxDlg"_qs, __LINE__, platform::kJournalError,
                                   u"InitBitmap err%1."_qs.arg(canvas + 1));
            FreeBitmap();
            prefsmith::Message(u"out of memory"_qs);
            return false;
        }
        if (record->pBitmap != nullptr) {
            bitmap->setColorTable(record->pBitmap->colorTable());
        }
        // QImage does not clear the memory it allocates, so without this the undrawn cells would
        // hold arbitrary indexes.
        bitmap->fill(0);
        m_bitmaps[canvas] = std::move(bitmap);
    }
    return true;
}

void CraftCxPattern::FreeBitmap() {
    for (std::unique_ptr<QImage>& bitmap : m_bitmaps) {
        bitmap.reset();
    }
}

QImage CraftCxPattern::WithPalette(QImage copy, Canvas canvas) const {
    if (!copy.isNull()) {
        copy.setColorTable(
            m_machine.GetCanvasPalette(kPatternViewTypes[canvas].toString())->colorTable());
    }
    return copy;
}

void CraftCxPattern::GetBitmapList(std::list<BitmapInfoTag>& bitmaps) const {
    const auto append = [&](const QImage& bitmap, Canvas canvas) {
        // The pixels are copied, so the receiver can change its bitmap without touching the one
        // kept here.
        QImage copy = WithPalette(bitmap.copy(), canvas);
        if (!copy.isNull()) {
            BitmapInfoTag& record = bitmaps.emplace_back();
            record.pBitmap = std::make_shared<QImage>(std::move(copy));
            record.strViewType = kPatternViewTypes[canvas].toString();
        }
    };
    if (m_importedPicture != nullptr) {
        append(*m_importedPicture, Knit);
        return;
    }
    for (const Canvas canvas : kHandOverOrder) {
        if (m_bitmaps[canvas] != nullptr) {
            append(*m_bitmaps[canvas], canvas);
        }
    }
}

void CraftCxPattern::GetYarnPlaces(std::span<std::uint8_t, kYarnPlaces> places,
                                   const tagCraftCxFields& fields,
                                   const tagCraftCxSettings& settings) const {
    std::fill(places.begin(), places.begin() + kLeftCarriers, Left);
    std::fill(places.begin() + kLeftCarriers, places.end(), Unused);
    std::uint8_t side = m_nYarn2Position != 0 ? Left : Right;
    const bool oneSystem = m_nSystem == kOneSystem;
    // The main carrier keeps its default place in one case: a one-system machine and a bill
    // without neck parts.
    if (!oneSystem || fields.HasNeckParts()) {
        place(places, settings[CraftCxYarn3], side);
    }
    if (!fields.HasNeckParts()) {
        return;
    }
    // The neck's second carrier starts on the left when it takes the waste
    // carrier's place and no pull board lifts that away.
    if (!oneSystem && m_nYarn2Position == 0 && settings[CraftCxYarn7] == settings[CraftCxYarn8] &&
        fields.PullBoard == 0) {
        side = Left;
    }
    // Placed last, so it overrides the main carrier if both settings name the same one. With a
    // System other than 1, Yarn2Position 0, neck parts, Yarn7 equal to Yarn8 and PullBoard 0,
    // Yarn3's carrier gets Right and Yarn7's gets Left; with PullBoard 1 both get Right.
    place(places, settings[CraftCxYarn7], side);
}

std::unique_ptr<QImage> CraftCxPattern::PreviewPicture() const {
    const QImage* knit = m_bitmaps[Knit].get();
    platform::Rect drawn;
    if (knit == nullptr || !handykit::GetBitmapDataRect(*knit, drawn, false)) {
        return nullptr;
    }
    QImage picture = WithPalette(knit->copy(drawn.toQRect()), Knit);
    // A copy that fails gives null too, so a caller has one test for every case without a picture.
    return picture.isNull() ? nullptr : std::make_unique<QImage>(std::move(picture));
}

}  // namespace velmar
