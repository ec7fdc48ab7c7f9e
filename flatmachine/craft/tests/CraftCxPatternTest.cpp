// The pattern a craft bill makes: its bitmaps, the copies the document takes,
// the yarn places and the preview picture.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxPattern.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

namespace {

using stitchbed::BitmapInfoTag;
using velmar::CraftCxPattern;
using velmar::tagCraftCxFields;
using velmar::tagCraftCxSettings;

// Makes patterns over a small shaped machine and checks what they hand out: bitmap copies, a
// cropped preview and a table of yarn places. The fixture owns the fields, settings and part rows
// that Generate takes together, and a test changes them before it generates. The machine's canvas
// records supply the sizes and palettes that the results are compared with, and through Record a
// test can also change them to provoke a failure or plant a design. Patterns are made inside the
// tests, so none carries its state from one test to the next.
class CraftCxPatternTest : public velmartest::ShapedMachine {
protected:
    // The size is a parameter so that a derived fixture can ask for a taller canvas when its piece
    // has more rows.
    explicit CraftCxPatternTest(QSize cells = {12, 10}) : ShapedMachine(cells) {}

    // Returns a reference into the machine, so changing the record changes what a pattern made
    // over that machine works with.
    stitchbed::CanvasInfoTag& Record(const QString& viewType) {
        return velmartest::canvasInfoOf(*m_machine, viewType);
    }

    // These tests are about what the pattern hands over, not what it draws:
    // no bottom of the piece, whose rows would not fit the small canvas.
    void SetUp() override {
        ShapedMachine::SetUp();
        m_settings[CraftCxSectionBuildBase] = 0;
    }

    void Generate(CraftCxPattern& pattern, bool final) {
        pattern.Generate(
            {.fields = m_fields, .settings = m_settings, .parts = m_parts, .machine = {}}, final);
    }

    tagCraftCxFields m_fields;
    // Loaded while the fixture is constructed, so the change in SetUp and those in the tests are
    // made on top of the stored values.
    tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
};

TEST_F(CraftCxPatternTest, TheDocumentGetsCopiesOfEveryCanvasWithItsPalette) {
    CraftCxPattern pattern(*m_machine);
    Generate(pattern, true);
    std::list<BitmapInfoTag> bitmaps;
    pattern.GetBitmapList(bitmaps);
    // The order is part of what is checked, since the loop below steps through the list and these
    // names side by side.
    const QStringList order{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_INTARSIA"_qs,
                            u"VIEW_TYPE_JACQUARD"_qs, u"VIEW_TYPE_FUNC_LINE"_qs};
    // Has to stop the test on a wrong count, because the loop moves the iterator four times
    // without looking for the end.
    ASSERT_EQ(bitmaps.size(), 4u);
    auto record = bitmaps.begin();
    for (const QString& viewType : order) {
        SCOPED_TRACE(viewType.toStdString());
        const QImage& copy = *record->pBitmap;
        EXPECT_EQ(record->strViewType, viewType);
        EXPECT_EQ(record->nKind, 2);
        EXPECT_EQ(copy.size(), Record(viewType).szCanvas);
        EXPECT_EQ(copy.format(), QImage::Format_Indexed8);
        EXPECT_EQ(copy.colorTable(), m_machine->GetCanvasPalette(viewType)->colorTable());
        EXPECT_EQ(copy.pixelIndex(0, 0), 0);
        ++record;
    }
    // The copies are the document's: drawing again leaves them.
    pattern.Bitmap(CraftCxPattern::Knit)->fill(5);
    EXPECT_EQ(bitmaps.front().pBitmap->pixelIndex(0, 0), 0);

    // An imported picture stands alone for the pattern.
    auto picture = std::make_unique<QImage>(7, 3, QImage::Format_Indexed8);
    // 7 by 3 differs from the 12 by 10 canvas, so the size alone shows which picture was handed
    // out.
    picture->fill(4);
    pattern.SetImportedPicture(std::move(picture));
    // Emptied first, so the count below speaks of this call alone and not of the four earlier
    // copies.
    bitmaps.clear();
    pattern.GetBitmapList(bitmaps);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps.front().strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(bitmaps.front().pBitmap->size(), QSize(7, 3));
}

TEST_F(CraftCxPatternTest, ABitmapThatCannotBeMadeLeavesNone) {
    CraftCxPattern pattern(*m_machine);
    // Just one of the canvases is spoiled. The knit bitmap, which has a good size of its own, must
    // be gone as well: the set is made whole or not at all.
    Record(u"VIEW_TYPE_INTARSIA"_qs).szCanvas = {};
    EXPECT_FALSE(pattern.InitBitmap());
    EXPECT_EQ(pattern.Bitmap(CraftCxPattern::Knit), nullptr);
    // One box for the whole failure, not one for each bitmap. The assertion also guards the access
    // to the first box below.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"out of memory"_qs);
    std::list<BitmapInfoTag> bitmaps;
    pattern.GetBitmapList(bitmaps);
    EXPECT_TRUE(bitmaps.empty());
}

TEST_F(CraftCxPatternTest, ThePreviewIsTheDrawnPartOfTheKnitBitmap) {
    CraftCxPattern pattern(*m_machine);
    EXPECT_EQ(pattern.PreviewPicture(), nullptr) << "nothing drawn yet";
    Generate(pattern, false);
    EXPECT_EQ(pattern.PreviewPicture(), nullptr) << "an empty pattern";
    QImage& knit = *pattern.Bitmap(CraftCxPattern::Knit);
    // The two set cells span columns 2 to 5 and rows 3 to 4, so the preview is 4 by 2. The cell at
    // (5, 4) moves by the corner (2, 3) and is found at (3, 1).
    knit.setPixel(2, 3, 1);
    knit.setPixel(5, 4, 8);
    const std::unique_ptr<QImage> preview = pattern.PreviewPicture();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(4, 2));
    EXPECT_EQ(preview->pixelIndex(3, 1), 8);
    EXPECT_EQ(preview->colorTable(),
              m_machine->GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs)->colorTable());
}

// Tall enough for a small body with its top.
class CraftCxPatternKeepKnit : public CraftCxPatternTest {
protected:
    CraftCxPatternKeepKnit() : CraftCxPatternTest({12, 120}) {}
};

// Draws the same body three times: over an empty document, over a document filled with a design,
// and over an empty document with that design passed as the kept picture. The last two must come
// out equal.
TEST_F(CraftCxPatternKeepKnit, CarriesAKeptPictureAsItWouldTheDocumentsKnit) {
    velmar::CraftCxRows& body = m_parts.Rows(velmar::PartLeftBody);
    velmar::tagCraftCx10DataRow row = body.NewRow();
    row.revolutions = 2;
    row.Times = 1;
    body.SetRowData(row, 0);
    m_fields.StartNeedles = 6;
    m_fields.KeepKnit = 1;
    m_fields.KnitCenterRow = 1;
    m_fields.KnitCenterCol = 1;
    m_fields.Rubbishs = 0;
    m_fields.MarginHorzUp = m_fields.MarginHorzDown = m_fields.MarginVert = 0;
    m_settings[CraftCxCottons] = 0;
    // Each call uses a new pattern, so nothing drawn earlier can leak into the next result. The
    // knit is returned as a deep copy because the pattern and its bitmap end with the call.
    const auto knitOf = [&](const QImage* kept) {
        CraftCxPattern pattern(*m_machine);
        EXPECT_EQ(pattern.Generate({.fields = m_fields,
                                    .settings = m_settings,
                                    .parts = m_parts,
                                    .machine = {},
                                    .keptKnit = kept},
                                   true),
                  velmar::CraftCxGenerateResult::Drawn);
        return pattern.Bitmap(CraftCxPattern::Knit)->copy();
    };
    const QImage plain = knitOf(nullptr);

    QImage& document = *Record(u"VIEW_TYPE_KNIT"_qs).pBitmap;
    // Kept to put the document back before the last drawing.
    const QImage empty = document.copy();
    QImage design = empty.copy();
    design.fill(3);
    document = design;
    const QImage fromDocument = knitOf(nullptr);
    // Without this difference the comparison below would prove nothing, as two drawings that both
    // ignored the design would also be equal.
    ASSERT_NE(fromDocument, plain) << "the document's design is carried into the body";

    // With the document blank again, the design can reach the body just through the kept picture.
    document = empty;
    EXPECT_EQ(knitOf(&design), fromDocument) << "a kept picture stands for the document's knit";
}

TEST_F(CraftCxPatternTest, YarnPlacesPutTheMainAndNeckCarriersOnTheirSides) {
    // Yarn settings hold colours and not carrier numbers: carriers 10 and 11 are written as 12 and
    // 13, while 9 belongs to no carrier.
    constexpr int kNoYarnColour = 9;
    constexpr int kCarrier10 = 12;
    constexpr int kCarrier11 = 13;
    struct Case {
        const char* name;
        int system;
        int neck;
        int yarn2Position;
        int yarn3;
        int yarn7And8;
        int pullBoard;
        // Carriers (1-based) that differ from 1 to 8 on the left, the others unused.
        std::map<int, int> placed;
    };
    // In the expected places 1 is left, 2 is right and 0 is unused. With two systems the main
    // carrier 11 goes right; the neck carrier 10 then goes left without a pull board and right
    // with one. Yarn 2 on the left brings both to the left, even with one system. The value 7 for
    // yarns 7 and 8 stands in the cases without a neck.
    const Case cases[] = {
        {.name = "a main colour that is no yarn",
         .system = 0,
         .neck = tagCraftCxFields::Sleeve,
         .yarn2Position = 0,
         .yarn3 = kNoYarnColour,
         .yarn7And8 = 7,
         .pullBoard = 1,
         .placed = {}},
        {.name = "two systems put the main yarn right",
         .system = 0,
         .neck = tagCraftCxFields::Sleeve,
         .yarn2Position = 0,
         .yarn3 = kCarrier11,
         .yarn7And8 = 7,
         .pullBoard = 1,
         .placed = {{11, 2}}},
        {.name = "one system without a neck places nothing",
         .system = 1,
         .neck = tagCraftCxFields::Sleeve,
         .yarn2Position = 0,
         .yarn3 = kCarrier11,
         .yarn7And8 = 7,
         .pullBoard = 1,
         .placed = {}},
        {.name = "a neck takes the waste carrier on the left without a pull board",
         .system = 0,
         .neck = tagCraftCxFields::VNeck,
         .yarn2Position = 0,
         .yarn3 = kCarrier11,
         .yarn7And8 = kCarrier10,
         .pullBoard = 0,
         .placed = {{11, 2}, {10, 1}}},
        {.name = "a pull board leaves the neck carrier on the main side",
         .system = 0,
         .neck = tagCraftCxFields::CircleNeck,
         .yarn2Position = 0,
         .yarn3 = kCarrier11,
         .yarn7And8 = kCarrier10,
         .pullBoard = 1,
         .placed = {{11, 2}, {10, 2}}},
        {.name = "yarn 2 on the left puts both left",
         .system = 1,
         .neck = tagCraftCxFields::VNeck,
         .yarn2Position = 1,
         .yarn3 = kCarrier11,
         .yarn7And8 = kCarrier10,
         .pullBoard = 0,
         .placed = {{11, 1}, {10, 1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The number of systems is put in the settings store, while the yarn choices below go into
        // the fixture's own copy of the craft settings.
        SetVelmarParameters(VelmarSystem, test.system);
        m_settings[CraftCxYarn2Position] = test.yarn2Position;
        m_settings[CraftCxYarn3] = test.yarn3;
        m_settings[CraftCxYarn7] = m_settings[CraftCxYarn8] = test.yarn7And8;
        m_fields.NeckKind = test.neck;
        m_fields.PullBoard = test.pullBoard;
        CraftCxPattern pattern(*m_machine);
        Generate(pattern, true);
        std::array<std::uint8_t, CraftCxPattern::kYarnPlaces> places;
        // 9 is none of the expected values, so a place that the call left unwritten would fail the
        // check.
        places.fill(9);
        pattern.GetYarnPlaces(places, m_fields, m_settings);
        for (int carrier = 1; carrier <= CraftCxPattern::kYarnPlaces; ++carrier) {
            const auto found = test.placed.find(carrier);
            // A listed carrier takes its listed side, and the rest fall back to left for 1 to 8
            // and unused above. With {11, 2} and {10, 1}, carriers 1 to 8 give 1, 9 gives 0, 10
            // gives 1 and 11 gives 2.
            const int expected = found != test.placed.end() ? found->second : carrier <= 8 ? 1 : 0;
            // Carriers count from 1 and the array from 0, so carrier 11 is read at index 10.
            EXPECT_EQ(places[static_cast<std::size_t>(carrier - 1)], expected) << carrier;
        }
    }
}

}  // namespace
