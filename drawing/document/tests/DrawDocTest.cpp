/*
 * Exercises a drawing document through its public calls: canvas look-ups, the views it keeps in
 * step, the objects it owns, the matching of colours to items, printing and overlays. Most tests
 * build a small document, put canvases, items or objects into it and compare the answers with
 * values worked out by hand. Views are stood in for by a recorder that stores what it was told, so
 * a test can also prove that a view was left out. Canvas cells hold item indexes, one byte each,
 * which is why many expectations are plain numbers.
 */
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestObjects.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CDrawDoc;
using sketchkit::CDrawObj;
using sketchkit::UpdateHint;

using drawtest::kKnit;
const QString kFuncLine = u"VIEW_TYPE_FUNC_LINE"_qs;

TEST(DrawDocCanvases, WithoutACanvasListEveryLookupIsEmpty) {
    const CDrawDoc document;
    EXPECT_EQ(document.GetCanvasInfo(0), nullptr);
    EXPECT_EQ(document.GetCanvasInfo(kKnit), nullptr);
    CanvasInfoTag other;
    // Starts non-null, so the check after the call proves that a failed look-up resets the pointer
    // instead of leaving it.
    CanvasInfoTag* found = &other;
    EXPECT_FALSE(document.GetCanvasInfo(kKnit, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(document.GetCanvas(0), nullptr);
    EXPECT_EQ(document.GetSize(0), QSize(0, 0));
    EXPECT_EQ(document.GetPageSize(0), QSize(0, 0));
    EXPECT_EQ(document.GetCanvasRect(0), Rect{});
    EXPECT_EQ(document.GetPageType(0, -1), u"VIEW_TYPE_INVALID"_qs);
}

TEST(DrawDocCanvases, LooksCanvasesUpByIndexAndByViewType) {
    TestDocument document;
    CanvasInfoTag& knit = document.addCanvas(kKnit, {6, 4});
    // A null entry still takes up an index, so the next canvas is number 2, and the look-ups by
    // view type have to step over it to reach that canvas.
    document.m_canvases.emplace_back(nullptr);
    CanvasInfoTag& funcLine = document.addCanvas(kFuncLine, {3, 4});
    // Smaller than the 6 by 4 bitmap, so that GetCanvasRect is seen to give the data rectangle and
    // not the bitmap's bounds.
    knit.rcData = {1, 0, 5, 4};

    EXPECT_EQ(document.GetCanvasInfo(0), &knit);
    EXPECT_EQ(document.GetCanvasInfo(1), nullptr);
    EXPECT_EQ(document.GetCanvasInfo(2), &funcLine);
    EXPECT_EQ(document.GetCanvasInfo(3), nullptr);
    EXPECT_EQ(document.GetCanvasInfo(-1), nullptr);
    EXPECT_EQ(document.GetCanvas(0), knit.pBitmap.get());
    EXPECT_EQ(document.GetSize(2), QSize(3, 4));
    EXPECT_EQ(document.GetCanvasRect(0), (Rect{1, 0, 5, 4}));
    EXPECT_EQ(document.GetSize(1), QSize(0, 0));

    // The first form compares with case, the second without.
    EXPECT_EQ(document.GetCanvasInfo(kFuncLine), &funcLine);
    EXPECT_EQ(document.GetCanvasInfo(u"view_type_func_line"_qs), nullptr);
    CanvasInfoTag* found = nullptr;
    EXPECT_TRUE(document.GetCanvasInfo(u"view_type_func_line"_qs, found));
    EXPECT_EQ(found, &funcLine);
    // `found` still points at the function-line canvas here, so the null afterwards comes from
    // this failed call.
    EXPECT_FALSE(document.GetCanvasInfo(u"VIEW_TYPE_INTARSIA"_qs, found));
    EXPECT_EQ(found, nullptr);
}

TEST(DrawDocCanvases, PageTypeNamesAnAttachCanvasOnlyWhenThePageHasIt) {
    TestDocument document;
    CanvasInfoTag& page = document.addCanvas(kKnit, {4, 4});
    for (std::size_t index = 0; index < page.pages.size(); ++index) {
        // Each slot gets its own number in its name, so a wrong slot shows up in the failure
        // message.
        page.pages[index].strPageType = u"ATTACH_%1"_qs.arg(index);
    }
    // An attach index has to pass two limits, the canvas's page count and the size of the page
    // array. With a count of 2, index 5 fails the first; with a count of 200, index 12 passes the
    // first and fails the second. Both fall back to the canvas's own type, as -1 does.
    const struct {
        const char* name;
        std::uint8_t attachCount;
        int attach;
        QString expected;
    } cases[] = {
        {"first attach canvas", 2, 0, u"ATTACH_0"_qs},
        {"second attach canvas", 2, 1, u"ATTACH_1"_qs},
        {"past the attach canvases", 2, 5, kKnit},
        {"no attach index", 2, -1, kKnit},
        {"the last page a canvas can hold", 200, 9, u"ATTACH_9"_qs},
        // A count read from a document may name more pages than there are.
        {"past the pages a canvas can hold", 200, 12, kKnit},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        page.nPageCount = test.attachCount;
        EXPECT_EQ(document.GetPageType(0, test.attach), test.expected);
    }
    // The fallback needs a canvas: page 1 does not exist, so the answer is the invalid type even
    // though the attach index is in range.
    EXPECT_EQ(document.GetPageType(1, 0), u"VIEW_TYPE_INVALID"_qs);
}

// An ordinary canvas is bounded by the right and bottom edges of its data rectangle, both
// exclusive; cells left of it or above it count as writable. A function-line canvas takes the
// cells of its listed columns, again with exclusive right and bottom edges and no limit at the
// top: column {3, 4, 5, 6} accepts (3, 0) but neither (5, 5) nor (4, 6).
TEST(DrawDocCanvases, WritableRegionOfOrdinaryAndFunctionLineCanvases) {
    auto knit = makeCanvas(kKnit, {10, 10});
    knit->rcData = {2, 2, 8, 6};
    auto funcLine = makeCanvas(kFuncLine, {10, 10});
    funcLine->nFuncCount = 1;
    funcLine->funcItems[0].rcColumn = {3, 4, 5, 6};
    // Past the item count: not a column.
    funcLine->funcItems[1].rcColumn = {6, 0, 8, 6};
    // The view type is compared with case here, so this canvas is judged by its data rectangle and
    // needs no columns.
    auto lowerCase = makeCanvas(u"view_type_func_line"_qs, {10, 10});
    lowerCase->rcData = {0, 0, 2, 2};
    const struct {
        const char* name;
        const CanvasInfoTag* canvas;
        int x;
        int y;
        bool writable;
    } cases[] = {
        {"no canvas", nullptr, 0, 0, false},
        {"inside the data", knit.get(), 4, 4, true},
        {"left of the data, even negative", knit.get(), -3, 4, true},
        {"above the data", knit.get(), 4, 0, true},
        {"on the right edge", knit.get(), 8, 4, false},
        {"on the bottom edge", knit.get(), 4, 6, false},
        {"in a column", funcLine.get(), 4, 5, true},
        {"in a column above its top", funcLine.get(), 3, 0, true},
        {"right of the column", funcLine.get(), 5, 5, false},
        {"below the column", funcLine.get(), 4, 6, false},
        {"in an item past the count", funcLine.get(), 7, 1, false},
        {"another spelling is an ordinary canvas", lowerCase.get(), 1, 1, true},
        {"another spelling outside its data", lowerCase.get(), 4, 1, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CDrawDoc::InCanWriteRgn(test.canvas, test.x, test.y), test.writable);
    }
}

// Records what the document tells its views.
class RecordingView : public sketchkit::DocumentView {
public:
    // The object is kept as a bare pointer for comparing addresses; the recorder does not own it.
    struct Told {
        UpdateHint hint;
        const CDrawObj* object;
    };
    void OnUpdate(DocumentView* /*sender*/, UpdateHint hint, CDrawObj* object) override {
        told.push_back({hint, object});
    }
    void OnUpdateObjects(DocumentView* /*sender*/, UpdateHint hint,
                         const sketchkit::ObjectRefs* /*objects*/) override {
        // An update for a list of objects is stored with a null object, so a test can see its hint
        // but not which objects it named.
        told.push_back({hint, nullptr});
    }
    // The document compares this size between views to decide which of them follow a scroll or a
    // cross.
    QSize PageCells() const override { return cells; }
    void SyncToZoom(float to) override { zoom = to; }
    void SyncToScroll(std::optional<int> x, std::optional<int> y) override {
        scrolledX = x;
        scrolledY = y;
    }
    void SyncToCross(QPoint client) override { cross = client; }
    void Refresh() override { ++refreshes; }

    std::vector<Told> told;
    QSize cells;
    float zoom = 1.0f;
    // Empty both when no scroll arrived and when the call left this axis out, so a test cannot
    // tell those two apart.
    std::optional<int> scrolledX;
    std::optional<int> scrolledY;
    int refreshes = 0;
    std::optional<QPoint> cross;
};

// Zoom and refresh reach every view but the sender. A scroll is split by axis: a view of equal
// width takes x and one of equal height takes y. From a 40 by 30 source scrolled to (12, 34), the
// 40 by 99 view gets just 12, the 106 by 30 view just 34, and the 7 by 7 view neither.
TEST(DrawDocViews, ViewsFollowTheZoomAndTheScrollOfCanvasesOfTheirSize) {
    CDrawDoc document;
    RecordingView source;
    RecordingView sameWidth;
    RecordingView sameHeight;
    RecordingView other;
    source.cells = {40, 30};
    sameWidth.cells = {40, 99};
    sameHeight.cells = {106, 30};
    other.cells = {7, 7};
    for (RecordingView* view : {&source, &sameWidth, &sameHeight, &other}) {
        document.AddView(view);
    }
    document.SyncZoom(4.0f, &source);
    // The sender keeps its starting zoom: a sync is not echoed to the view it came from.
    EXPECT_EQ(source.zoom, 1.0f);
    for (const RecordingView* view : {&sameWidth, &sameHeight, &other}) {
        EXPECT_EQ(view->zoom, 4.0f);
    }

    document.SyncScroll({12, 34}, &source);
    EXPECT_EQ(sameWidth.scrolledX, 12);
    EXPECT_EQ(sameWidth.scrolledY, std::nullopt);
    EXPECT_EQ(sameHeight.scrolledX, std::nullopt);
    EXPECT_EQ(sameHeight.scrolledY, 34);
    EXPECT_EQ(other.scrolledX, std::nullopt);
    EXPECT_EQ(source.scrolledX, std::nullopt);

    document.SyncCross({5, 6}, &source);
    EXPECT_EQ(sameHeight.cross, QPoint(5, 6));
    EXPECT_EQ(sameWidth.cross, std::nullopt) << "only rows of the same height line up";
    EXPECT_EQ(source.cross, std::nullopt);

    document.SyncRefresh(&source);
    EXPECT_EQ(source.refreshes, 0);
    EXPECT_EQ(other.refreshes, 1);
}

TEST(DrawDocViews, DrawingPropertiesAndFlagsStartAsNewObjectsNeedThem) {
    CDrawDoc document;
    // Compared with a default-constructed tag, so a field added with a new default needs no change
    // here.
    EXPECT_EQ(document.GetDrawObjProp(), sketchkit::DrawObjPropTag{});
    EXPECT_EQ(document.GetDrawObjProp().lineWidth, 1);
    EXPECT_FALSE(document.IsAutoSave());
    EXPECT_TRUE(document.GetEnabledDraw());
    sketchkit::DrawObjPropTag properties;
    properties.colourIndex = 7;
    properties.filled = true;
    document.SetDrawObjProp(properties);
    EXPECT_EQ(document.GetDrawObjProp(), properties);
}

// A page and attach index together hold one range or magic-wand object at a time, and adding
// either kind pushes out the one already there. Ranges on page 1 and on attach canvas 0 have other
// keys and stay, as does the ordinary object.
TEST(DrawDocObjects, ARangeReplacesTheRangeAndMagicWandOfItsPageOnly) {
    // The flags outlive the document, which deletes the objects that set them.
    bool firstGone = false;
    bool magicGone = false;
    bool otherPageGone = false;
    bool otherAttachGone = false;
    CDrawDoc document;
    RecordingView view;
    document.AddView(&view);
    const CDrawObj* first = document.Add(
        std::make_unique<TestObject>(Rect{0, 0, 2, 2}, ObjectKind::Range, &firstGone), 0, -1);
    const CDrawObj* magic = document.Add(
        std::make_unique<TestObject>(Rect{0, 0, 2, 2}, ObjectKind::Magic, &magicGone), 0, -1);
    document.Add(std::make_unique<TestObject>(Rect{0, 0, 2, 2}, ObjectKind::Range, &otherPageGone),
                 1, -1);
    document.Add(
        std::make_unique<TestObject>(Rect{0, 0, 2, 2}, ObjectKind::Range, &otherAttachGone), 0, 0);
    const CDrawObj* ordinary = document.Add(std::make_unique<TestObject>(Rect{0, 0, 2, 2}), 0, -1);
    // The magic-wand object replaced the first range, which lives on unlisted
    // for the edits that may name it.
    EXPECT_EQ(document.IndexOf(first), -1);
    EXPECT_FALSE(firstGone);
    // Five objects were added and one message came, so adding tells the views nothing and the
    // message stems from the replacement.
    ASSERT_EQ(view.told.size(), 1U);
    EXPECT_EQ(view.told[0].hint, UpdateHint::Removed)
        << "the views give up its area and their selection of it";
    EXPECT_EQ(view.told[0].object, first);

    CDrawObj* second =
        document.Add(std::make_unique<TestObject>(Rect{1, 1, 3, 3}, ObjectKind::Range), 0, -1);
    // The replacement works in this direction too: the new range pushes out the magic-wand object.
    EXPECT_EQ(document.IndexOf(magic), -1);
    EXPECT_FALSE(otherPageGone);
    EXPECT_FALSE(otherAttachGone);
    EXPECT_EQ(document.GetRangeObject(0, -1), second);
    EXPECT_EQ(document.GetMagicObject(0, -1), nullptr);
    // Left are the ranges of the other page and the other attach canvas, the ordinary object and
    // the new range, which as the latest addition is at the back.
    EXPECT_EQ(document.GetObjects().size(), 4U);
    EXPECT_EQ(document.GetObjects().back().get(), second);
    EXPECT_EQ(second->GetDocument(), &document);
    EXPECT_EQ(second->GetPageIndex(), 0);
    EXPECT_EQ(second->GetAttachIndex(), -1);
    EXPECT_EQ(document.ObjectAt({0, 0}, 0, -1), ordinary);

    document.RemoveView(&view);
    document.RemoveRangeObj(0, -1);
    // The two messages are those of the two replacements. This range went after the view had been
    // taken off the list, so no third one arrived.
    EXPECT_EQ(view.told.size(), 2U);
    EXPECT_EQ(document.Add(nullptr, 0, -1), nullptr);
}

TEST(DrawDocObjects, RemoveHandsTheObjectBackAndIgnoresStrangers) {
    CDrawDoc document;
    CDrawObj* kept = document.Add(std::make_unique<TestObject>(Rect{0, 0, 1, 1}), 0, -1);
    // Has the same rectangle as the stored object, so the refusal shows that objects are matched
    // by address and not by content.
    const TestObject stranger(Rect{0, 0, 1, 1});
    EXPECT_EQ(document.Remove(&stranger), nullptr);
    EXPECT_EQ(document.Remove(nullptr), nullptr);
    EXPECT_EQ(document.GetObjects().size(), 1U);
    // Ownership passes to the caller; the object outlives its place in the list, which an undoable
    // edit can use to put it back.
    const std::unique_ptr<CDrawObj> removed = document.Remove(kept);
    EXPECT_EQ(removed.get(), kept);
    EXPECT_TRUE(document.GetObjects().empty());
}

TEST(DrawDocObjects, HitLookUpsTakeTheTopmostObjectOfTheirKindOnThePage) {
    CDrawDoc document;
    const CDrawObj* bottom = document.Add(std::make_unique<TestObject>(Rect{0, 0, 4, 4}), 0, -1);
    // Stored the wrong way round: a line from (5, 3) back to (2, 1).
    const CDrawObj* top = document.Add(std::make_unique<TestObject>(Rect{5, 3, 2, 1}), 0, -1);
    const CDrawObj* range =
        document.Add(std::make_unique<TestObject>(Rect{0, 0, 9, 9}, ObjectKind::Range), 0, -1);
    const CDrawObj* magic =
        document.Add(std::make_unique<TestObject>(Rect{3, 3, 4, 4}, ObjectKind::Magic), 0, 0);
    // Covers every cell asked about below, so a look-up that ignored the page index would return
    // this object.
    document.Add(std::make_unique<TestObject>(Rect{0, 0, 9, 9}), 1, -1);

    // The reversed rectangle counts as {2, 1, 5, 3}, which is columns 2 to 4 of rows 1 and 2. Cell
    // (3, 2) lies in both ordinary objects and the one added later wins. The range added after
    // them covers the cell as well but is passed over, since it has a look-up of its own.
    EXPECT_EQ(document.ObjectAt({3, 2}, 0, -1), top);
    EXPECT_EQ(document.ObjectAt({1, 1}, 0, -1), bottom);
    EXPECT_EQ(document.ObjectAt({4, 3}, 0, -1), nullptr);  // right of the top one, below the other
    // The one object on attach canvas 0 is a magic wand, which the ordinary look-up does not
    // return.
    EXPECT_EQ(document.ObjectAt({3, 3}, 0, 0), nullptr);
    EXPECT_EQ(document.RangeObjectAt({8, 8}, 0, -1), range);
    // The right edge is exclusive: column 9 is just outside {0, 0, 9, 9}.
    EXPECT_EQ(document.RangeObjectAt({9, 8}, 0, -1), nullptr);
    EXPECT_EQ(document.MagicObjectAt({3, 3}, 0, 0), magic);
    EXPECT_EQ(document.MagicObjectAt({3, 3}, 0, -1), nullptr);
}

TEST(DrawDocColours, AnItemsOwnColourGivesItsIndexOthersTheNearestItem) {
    TestDocument document;
    // Items need not be numbered without gaps.
    document.addItem(7, 0xFF808000);
    for (std::size_t index = 0; index < kItemColors.size(); ++index) {
        EXPECT_EQ(document.GetColorIndex(kKnit, kItemColors[index]), index);
    }
    EXPECT_EQ(document.GetColorIndex(kKnit, 0xFF808000), 7);
    // Alpha does not count.
    EXPECT_EQ(document.GetColorIndex(kKnit, 0x000000FF), 3);
    EXPECT_EQ(document.GetColorIndex(kKnit, qRgb(240, 20, 10)), 1);
    // Item 7 shows (128, 128, 0), so the squared distance is 64 + 4 + 100 = 168, the smallest
    // among the items.
    EXPECT_EQ(document.GetColorIndex(kKnit, qRgb(120, 130, 10)), 7);

    // A changed item counts at once.
    document.addItem(7, 0xFF00FFFF);
    EXPECT_EQ(document.GetColorIndex(kKnit, 0xFF00FFFF), 7);
    // Asks for the same colour as before the change. Item 7 is now (0, 255, 255), at a distance of
    // 14400 + 15625 + 60025 = 90050, so an answer of 7 would mean that an outdated result was
    // reused.
    EXPECT_EQ(document.GetColorIndex(kKnit, qRgb(120, 130, 10)), 2);
    // Of two items of one colour, the lower index.
    document.addItem(9, kItemColors[3]);
    EXPECT_EQ(document.GetColorIndex(kKnit, kItemColors[3]), 3);

    // A marker value: no item 10 exists, and the call must then leave the caller's colour as it
    // was.
    QRgb colour = 0x12345678;
    document.GetItemColor(10, colour);
    EXPECT_EQ(colour, 0x12345678U);
    document.GetItemColor(2, colour);
    EXPECT_EQ(colour, kItemColors[2]);
    // Without items there is nothing to be near to, and the index is 0.
    EXPECT_EQ(CDrawDoc().GetColorIndex(kKnit, kItemColors[2]), 0);
}

// Two rows: every item colour, then colours near items 1 to 4 and 0.
QImage pictureOfItems(QImage::Format format) {
    // Five pixels make 15 bytes in a 24-bit row, which QImage pads to 16, so code that takes rows
    // to be packed would go wrong on the second one.
    QImage picture(5, 2, QImage::Format_RGB32);
    const QRgb near[] = {qRgb(250, 10, 0), qRgb(0, 150, 20), qRgb(10, 0, 240), qRgb(240, 250, 5),
                         qRgb(30, 10, 20)};
    for (int x = 0; x < 5; ++x) {
        picture.setPixel(x, 0, kItemColors[static_cast<std::size_t>(x)]);
        picture.setPixel(x, 1, near[x]);
    }
    // Converted from one source, so each format holds the same colours and must give the same
    // indexes.
    return picture.convertToFormat(format);
}

// Needs an image with one byte per pixel. Goes through constScanLine for each row because rows are
// padded to four bytes: a canvas 7 cells wide has rows of 8.
std::vector<std::uint8_t> indexesOf(const QImage& indexes) {
    std::vector<std::uint8_t> values;
    for (int y = 0; y < indexes.height(); ++y) {
        for (int x = 0; x < indexes.width(); ++x) {
            values.push_back(indexes.constScanLine(y)[x]);
        }
    }
    return values;
}

TEST(DrawDocColours, TwentyFourAndThirtyTwoBitPicturesGiveTheSameIndexes) {
    TestDocument document;
    // The first five are exact matches, the last five come from the smallest distance.
    const std::vector<std::uint8_t> expected = {0, 1, 2, 3, 4, 1, 2, 3, 4, 0};
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage indexes;
        ASSERT_TRUE(document.CopyBitmapColor(kKnit, pictureOfItems(format), indexes));
        EXPECT_EQ(indexes.format(), QImage::Format_Indexed8);
        EXPECT_EQ(indexesOf(indexes), expected);
    }
    // A null picture is refused, and the 1 by 1 size shows that the output image was not replaced
    // on the way.
    QImage untouched(1, 1, QImage::Format_Indexed8);
    EXPECT_FALSE(document.CopyBitmapColor(kKnit, QImage(), untouched));
    EXPECT_EQ(untouched.size(), QSize(1, 1));
}

TEST(DrawDocColours, PictureCopiedIntoACanvasWritesOnlyWritableCells) {
    TestDocument document;
    CanvasInfoTag& canvas = document.addCanvas(kKnit, {7, 4});
    canvas.rcData = {0, 0, 5, 4};
    // The picture would cover columns 1 to 5 of rows 1 and 2, but the data ends before column 5.
    // Its last column is dropped, so the 4 that ends its first row is missing from row 1, while
    // the rest is still written and the call succeeds.
    ASSERT_TRUE(document.CopyCanvasForm24Bmp({1, 1}, 0, pictureOfItems(QImage::Format_RGB888)));
    EXPECT_EQ(indexesOf(*canvas.pBitmap), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0,  //
                                                                     0, 0, 1, 2, 3, 0, 0,  //
                                                                     0, 1, 2, 3, 4, 0, 0,  //
                                                                     0, 0, 0, 0, 0, 0, 0}));

    const std::vector<std::uint8_t> before = indexesOf(*canvas.pBitmap);
    const QImage picture = pictureOfItems(QImage::Format_RGB32);
    // Unlike the data rectangle, the canvas itself does not clip. Columns 3 to 7 overrun a width
    // of 7, column -1 starts outside, rows 3 and 4 overrun a height of 4, and canvas 1 does not
    // exist; each call fails without writing a cell.
    EXPECT_FALSE(document.CopyCanvasForm24Bmp({3, 0}, 0, picture));
    EXPECT_FALSE(document.CopyCanvasForm24Bmp({-1, 0}, 0, picture));
    EXPECT_FALSE(document.CopyCanvasForm24Bmp({0, 3}, 0, picture));
    EXPECT_FALSE(document.CopyCanvasForm24Bmp({0, 0}, 1, picture));
    EXPECT_EQ(indexesOf(*canvas.pBitmap), before);
    EXPECT_FALSE(CDrawDoc().CopyCanvasForm24Bmp({0, 0}, 0, picture));
}

// Page 0 of the document printed on a white page of `size`.
QImage printed(const CDrawDoc& document, QSize size) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    // White marks what the document left unpainted; the tests read it back as the margin.
    QPainter painter(&page);
    document.DrawCanvas(painter, page.rect(), 0);
    painter.end();
    return page;
}

TEST(DrawDocPrinting, PrintsTheCellsInUseWithSquareCellsCentred) {
    TestDocument document;
    CanvasInfoTag& canvas = document.addCanvas(kKnit, {10, 10});
    // In use: columns 2 to 5 of rows 3 and 4; one cell outside the data.
    canvas.rcData = {0, 0, 8, 8};
    for (int x = 2; x < 6; ++x) {
        canvas.pBitmap->scanLine(3)[x] = 1;
    }
    canvas.pBitmap->scanLine(4)[5] = 3;
    // Non-zero but outside the 8 by 8 data. If it counted, the area in use would grow to 8 by 7
    // cells and the cells would shrink to less than 43 pixels.
    canvas.pBitmap->scanLine(9)[9] = 2;

    const QImage page = printed(document, {400, 300});
    // 4 x 2 cells in 400 x 300: cells of 100 pixels, rows 50 to 249.
    EXPECT_EQ(page.pixel(200, 20), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(10, 60), kItemColors[1]);
    EXPECT_EQ(page.pixel(390, 240), kItemColors[3]);
    // Column 2 of row 4 is empty but lies inside the area in use, so it is printed in the colour
    // of item 0 and not left white.
    EXPECT_EQ(page.pixel(10, 240), kItemColors[0]);
    EXPECT_EQ(page.pixel(200, 280), qRgb(255, 255, 255));

    // With no cell in use there is no area to scale, and the page stays as it was.
    canvas.pBitmap->fill(0);
    EXPECT_EQ(printed(document, {40, 30}).pixel(20, 15), qRgb(255, 255, 255));
}

}  // namespace

namespace {

// A view whose user shielded the display colour of item 2.
class ShieldingView : public RecordingView {
public:
    std::vector<QRgb> GetShieldColor() const override { return shielded; }
    std::vector<QRgb> shielded{drawtest::kItemColors[2]};
};

TEST(DrawDocShield, OnlyShieldedCellsStayOpaqueWithinTheGrownArea) {
    drawtest::TestDocument document;
    stitchbed::CanvasInfoTag& canvas = document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {6, 4});
    canvas.pBitmap->setPixel(1, 1, 2);
    canvas.pBitmap->setPixel(3, 2, 2);
    canvas.pBitmap->setPixel(2, 2, 1);
    ShieldingView view;
    EXPECT_FALSE(document.GetShieldBitmap(&view, 0, {1, 1, 3, 3}, true));  // not shielding yet

    sketchkit::DrawObjPropTag properties;
    properties.shield = true;
    document.SetDrawObjProp(properties);
    // The corners are given the wrong way round. Put in order they are {1, 1, 3, 3}, and growing
    // by one cell on each side gives the {0, 0, 4, 4} expected below.
    const auto overlay = document.GetShieldBitmap(&view, 0, {3, 3, 1, 1}, true);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->place, (platform::Rect{0, 0, 4, 4}));  // grown, kept inside the data
    EXPECT_EQ(overlay->image.size(), QSize(4, 4));
    // The overlay has one pixel per cell counted from `place`, which starts at (0, 0) here, so
    // pixel and cell coordinates agree.
    EXPECT_EQ(overlay->image.pixel(1, 1), drawtest::kItemColors[2]);
    EXPECT_EQ(overlay->image.pixel(3, 2), drawtest::kItemColors[2]);
    // Cell (2, 2) holds item 1, which is not shielded, so it stays transparent although it lies
    // inside the area.
    EXPECT_EQ(qAlpha(overlay->image.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(overlay->image.pixel(0, 0)), 0);

    const auto ungrown = document.GetShieldBitmap(&view, 0, {1, 1, 2, 2}, false);
    ASSERT_TRUE(ungrown);
    EXPECT_EQ(ungrown->place, (platform::Rect{1, 1, 2, 2}));
    // An area without a shielded cell gives no overlay at all, not a fully transparent one, so
    // callers must test the result before using it.
    EXPECT_FALSE(document.GetShieldBitmap(&view, 0, {4, 0, 6, 1}, false));  // no shielded cell
    EXPECT_FALSE(document.GetShieldBitmap(nullptr, 0, {1, 1, 3, 3}, true));
    // Shielding is still switched on in the properties, but with no colour chosen nothing can be
    // shielded.
    view.shielded.clear();
    EXPECT_FALSE(document.GetShieldBitmap(&view, 0, {1, 1, 3, 3}, true));
}

TEST(DrawDocPainting, ALayerShowsItsCellsHalfTransparentAtTheOrigin) {
    TestDocument document;
    CanvasInfoTag& knit = document.addCanvas(kKnit, {6, 4}, 1);
    knit.pBitmap->setPixel(3, 2, 2);
    QImage layer(2, 2, QImage::Format_ARGB32);
    // Starting from full transparency, the alpha read back comes from the layer alone; the
    // tolerance of 1 allows for rounding of one half.
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    document.DrawLayer(painter, 0, Rect{3, 2, 5, 4});
    painter.end();
    EXPECT_NEAR(qAlpha(layer.pixel(0, 0)), 128, 1);
    EXPECT_EQ(qGreen(layer.pixel(0, 0)), qGreen(kItemColors[2])) << "cell (3, 2) at the origin";
    // Pixel (1, 0) is cell (4, 2), which still has the item 1 that the canvas was filled with.
    EXPECT_EQ(qRed(layer.pixel(1, 0)), qRed(kItemColors[1]));
}

}  // namespace
