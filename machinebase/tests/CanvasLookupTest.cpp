/*
 * Exercises the lookups of a machine type: canvases by index or view type, function-line names and
 * counts, work names, resource ids, and a colour-range check on canvas cells. A derived type fills
 * the base's lists in its constructor, and each test then queries a fresh object. The expected
 * indices therefore depend on the order in which that constructor adds things. Several tests
 * preload an output with a marker value to tell "left alone" from "cleared".
 */
#include "machinebase/StitchbedType.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace stitchbed;

struct FuncLine {
    const char16_t* name;
    bool micro;
};

// A machine type with a knit canvas, an empty list entry, a function-line
// canvas and an intarsia canvas, and the work pages and resource ids a
// plug-in would give it.
class LookupType : public CStitchbedType {
public:
    using CStitchbedType::CheckColorItem;
    using CStitchbedType::GetCanvasBitmap;
    using CStitchbedType::GetResourceId;
    using CStitchbedType::GetViewIndex;

    LookupType() {
        m_canvases.push_back(canvas(u"VIEW_TYPE_KNIT"_qs));
        m_canvases.push_back(nullptr);
        auto funcLine = canvas(u"VIEW_TYPE_FUNC_LINE"_qs);
        const FuncLine lines[] = {
            {u"Speed", false}, {u"Roller", true}, {u"Stitch", false}, {u"Yarn", true}};
        for (const auto& [name, micro] : lines) {
            // The post-increment uses the old count as the slot and leaves the new count behind,
            // so after four lines the slots 0 to 3 are filled and nFuncCount is 4.
            FuncLineItem& item =
                funcLine->funcItems[static_cast<std::size_t>(funcLine->nFuncCount++)];
            item.strFuncNameLang = QString::fromUtf16(name);
            item.bFuncMicro = micro;
        }
        m_canvases.push_back(std::move(funcLine));
        m_canvases.push_back(canvas(u"VIEW_TYPE_INTARSIA"_qs));

        for (const auto& [page, work] : {std::pair{u"View CNT"_qs, u"Knit Work"_qs},
                                         std::pair{u"View PAT"_qs, u"Pattern Work"_qs}}) {
            tagPageParam entry;
            entry.strPageName = page;
            entry.strWorkName = work;
            m_workPages.push_back(std::move(entry));
        }
        // The base receives only a raw pointer and a count, so the table has to live as long as
        // the object. The member array does, and it is already initialised when this constructor
        // body runs.
        m_pResourceIds = m_resourceIds.data();
        m_nResourceIds = static_cast<std::uint32_t>(m_resourceIds.size());
    }

    // The count stays at 2, so a lookup afterwards has to notice the null pointer itself and
    // cannot rely on an empty count.
    void dropResourceTable() { m_pResourceIds = nullptr; }

private:
    static std::unique_ptr<CanvasInfoTag> canvas(const QString& viewType) {
        auto made = std::make_unique<CanvasInfoTag>();
        made->strViewType = viewType;
        made->szCanvas = {6, 4};
        made->pBitmap = std::make_unique<QImage>(6, 4, QImage::Format_Indexed8);
        // QImage leaves new pixels uninitialised. The colour checks rely on each cell being 0
        // until a test changes it.
        made->pBitmap->fill(0);
        return made;
    }

    std::array<ResourceIdEntry, 2> m_resourceIds{
        {{101, 201, u"ToolBar"_qs}, {102, 202, u"ColorBar"_qs}}};
};

TEST(CanvasLookup, ByIndexOnlyInsideTheListAndWithoutTouchingTheOutputOtherwise) {
    LookupType machine;
    // Its address serves as a marker: a failed lookup by index must leave the pointer aimed here,
    // while the null entry at index 1 counts as found and sets the pointer to null.
    CanvasInfoTag untouched;
    const struct {
        int index;
        bool found;
        const char16_t* viewType;  // nullptr: the empty list entry
    } cases[] = {{0, true, u"VIEW_TYPE_KNIT"},
                 {1, true, nullptr},
                 {3, true, u"VIEW_TYPE_INTARSIA"},
                 {-1, false, nullptr},
                 {4, false, nullptr}};
    for (const auto& [index, found, viewType] : cases) {
        CanvasInfoTag* canvas = &untouched;
        EXPECT_EQ(machine.GetCanvasInfo(canvas, index), found) << index;
        if (!found) {
            EXPECT_EQ(canvas, &untouched) << index;
        } else if (!viewType) {
            EXPECT_EQ(canvas, nullptr) << index;
        } else {
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->strViewType, QString::fromUtf16(viewType)) << index;
        }
    }

    // A plain base object has no canvases, so even index 0 is out of range.
    CStitchbedType empty;
    CanvasInfoTag* canvas = &untouched;
    EXPECT_FALSE(empty.GetCanvasInfo(canvas, 0));
    EXPECT_EQ(canvas, &untouched);
}

// Unlike the lookup by index, a miss here sets the output to null instead of leaving it alone.
// Names match whole: "VIEW_TYPE_KNIT" with a trailing space finds nothing, as no trimming takes
// place.
TEST(CanvasLookup, ByViewTypeWithoutCaseAndNullWhenMissing) {
    LookupType machine;
    const struct {
        const char16_t* viewType;
        int index;
    } cases[] = {{u"VIEW_TYPE_KNIT", 0},
                 {u"view_type_func_line", 2},
                 {u"View_Type_Intarsia", 3},
                 {u"VIEW_TYPE_YARN", -1},
                 {u"", -1},
                 {u"VIEW_TYPE_KNIT ", -1}};
    for (const auto& [viewTypeText, index] : cases) {
        const QString viewType = QString::fromUtf16(viewTypeText);
        CanvasInfoTag untouched;
        CanvasInfoTag* canvas = &untouched;
        EXPECT_EQ(machine.GetCanvasInfo(canvas, viewType), index >= 0) << viewType.toStdString();
        EXPECT_EQ(machine.GetViewIndex(viewType), index) << viewType.toStdString();
        if (index < 0) {
            EXPECT_EQ(canvas, nullptr);
            EXPECT_EQ(machine.GetCanvasBitmap(viewType), nullptr);
        } else {
            // The three ways of asking must agree on one record: the index found by name, fed back
            // into the lookup by index, has to give the same pointer and the same bitmap.
            CanvasInfoTag* atIndex = nullptr;
            ASSERT_TRUE(machine.GetCanvasInfo(atIndex, index));
            EXPECT_EQ(canvas, atIndex);
            EXPECT_EQ(machine.GetCanvasBitmap(viewType), atIndex->pBitmap.get());
        }
    }
}

TEST(CanvasLookup, UpdateReplacesTheCanvasInPlaceAndHandsBackWhatLeftTheList) {
    LookupType machine;
    CanvasInfoTag* old = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(old, u"VIEW_TYPE_FUNC_LINE"_qs));

    auto replacement = std::make_unique<CanvasInfoTag>();
    replacement->strViewType = u"VIEW_TYPE_FUNC_LINE"_qs;
    // Taken before the move, because the unique pointer is null afterwards and the address is
    // needed to recognise the record in slot 2.
    CanvasInfoTag* const added = replacement.get();
    const auto replaced =
        machine.UpdateCanvasInfo(std::move(replacement), u"view_type_func_line"_qs);
    EXPECT_EQ(replaced.get(), old);
    EXPECT_EQ(machine.GetViewIndex(u"VIEW_TYPE_FUNC_LINE"_qs), 2);
    CanvasInfoTag* now = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(now, 2));
    EXPECT_EQ(now, added);

    // No canvas has the yarn view, so the record comes straight back to the caller and the list
    // does not grow.
    auto stranger = std::make_unique<CanvasInfoTag>();
    CanvasInfoTag* const strangerRecord = stranger.get();
    EXPECT_EQ(machine.UpdateCanvasInfo(std::move(stranger), u"VIEW_TYPE_YARN"_qs).get(),
              strangerRecord);
    // A null replacement is refused although the knit view exists. Slot 0 must still hold its
    // canvas, which the last two checks confirm.
    EXPECT_EQ(machine.UpdateCanvasInfo(nullptr, u"VIEW_TYPE_KNIT"_qs), nullptr);
    EXPECT_EQ(machine.GetCanvasList()->size(), 4u);
    ASSERT_TRUE(machine.GetCanvasInfo(now, 0));
    EXPECT_NE(now, nullptr);
}

// With microOnly set, n counts only the micro lines: Roller is 0 and Yarn is 1, though they sit in
// slots 1 and 3. An n outside the counted lines leaves the name as it was.
TEST(CanvasLookup, FuncLineNamesCountAllOrOnlyMicroLines) {
    LookupType machine;
    const struct {
        int n;
        bool microOnly;
        const char16_t* name;
    } cases[] = {{0, false, u"Speed"}, {3, false, u"Yarn"},  {4, false, u"kept"},
                 {-1, false, u"kept"}, {0, true, u"Roller"}, {1, true, u"Yarn"},
                 {2, true, u"kept"}};
    for (const auto& [n, microOnly, expected] : cases) {
        QString name = u"kept"_qs;
        machine.GetFuncLineName(n, name, microOnly);
        EXPECT_EQ(name, QString::fromUtf16(expected)) << n << " " << microOnly;
    }

    CStitchbedType withoutFuncLine;
    // Without a function-line canvas the name is cleared, in contrast to a bad n, which keeps it.
    QString name = u"kept"_qs;
    withoutFuncLine.GetFuncLineName(0, name, false);
    EXPECT_TRUE(name.isEmpty());
}

TEST(CanvasLookup, MicroCountLooksOnlyAtTheLinesInUse) {
    LookupType machine;
    CanvasInfoTag* funcLine = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(funcLine, u"VIEW_TYPE_FUNC_LINE"_qs));
    EXPECT_EQ(CStitchbedType::GetFuncMicroCount(funcLine), 2);
    // Cutting the count to 3 drops Yarn in slot 3, so only Roller is left to count.
    funcLine->nFuncCount = 3;
    EXPECT_EQ(CStitchbedType::GetFuncMicroCount(funcLine), 1);
    // Marking the very last item proves the scan reaches the end of the array when the count is
    // too large: Roller, Yarn and this one make 3.
    funcLine->funcItems.back().bFuncMicro = true;
    funcLine->nFuncCount = 1000;  // never read past the hundred items
    EXPECT_EQ(CStitchbedType::GetFuncMicroCount(funcLine), 3);
    EXPECT_EQ(CStitchbedType::GetFuncMicroCount(nullptr), 0);
}

// The name is replaced in place. "pattern work" is a work name and not a page name, so it must
// come back with its small letters intact.
TEST(CanvasLookup, WorkNamesComeFromThePageNamesWithoutCase) {
    LookupType machine;
    const struct {
        const char16_t* given;
        const char16_t* shown;
    } cases[] = {{u"view cnt", u"Knit Work"},
                 {u"View PAT", u"Pattern Work"},
                 {u"pattern work", u"pattern work"},
                 {u"View YSY", u"View YSY"}};
    for (const auto& [given, shown] : cases) {
        QString name = QString::fromUtf16(given);
        machine.GetWorkName(name);
        EXPECT_EQ(name, QString::fromUtf16(shown));
    }
}

// True selects the first id of an entry and false the second. Case matters here, unlike in the
// view lookups, and 0 means not found.
TEST(CanvasLookup, ResourceIdsByExactName) {
    LookupType machine;
    EXPECT_EQ(machine.GetResourceId(u"ToolBar"_qs, true), 101u);
    EXPECT_EQ(machine.GetResourceId(u"ToolBar"_qs, false), 201u);
    EXPECT_EQ(machine.GetResourceId(u"ColorBar"_qs, false), 202u);
    EXPECT_EQ(machine.GetResourceId(u"toolbar"_qs, true), 0u);
    EXPECT_EQ(machine.GetResourceId(u"Menu"_qs, true), 0u);
    machine.dropResourceTable();
    EXPECT_EQ(machine.GetResourceId(u"ToolBar"_qs, true), 0u);
}

TEST(CanvasLookup, CheckColorItemTellsWhetherARectangleHoldsOnlyTheRange) {
    LookupType machine;
    CanvasInfoTag* knit = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs));
    // Indexed8 stores one byte per pixel, so the scan line's byte offset is the column.
    knit->pBitmap->scanLine(1)[2] = 5;  // 6 x 4 cells, one of value 5 at (2, 1)

    // Right and bottom are exclusive: {2, 1, 3, 2} covers just the cell of value 5. Rectangles are
    // clipped to the canvas, so {-5, -5, 2, 100} sees columns 0 and 1 only. One that lies outside
    // or is inverted covers no cell and yields true.
    const struct {
        platform::Rect rect;
        std::uint8_t lo;
        std::uint8_t hi;
        bool inRange;
    } cases[] = {
        {{0, 0, 6, 4}, 0, 0, false},       {{3, 0, 6, 4}, 0, 0, true},
        {{0, 2, 6, 4}, 0, 0, true},        {{2, 1, 3, 2}, 5, 5, true},
        {{2, 1, 3, 2}, 6, 9, false},       {{0, 0, 6, 4}, 0, 5, true},
        {{-5, -5, 100, 100}, 0, 0, false}, {{-5, -5, 2, 100}, 0, 0, true},
        {{10, 10, 20, 20}, 1, 1, true},    {{4, 3, 2, 1}, 1, 1, true},
    };
    for (const auto& [rect, lo, hi, inRange] : cases) {
        EXPECT_EQ(LookupType::CheckColorItem(knit, rect, lo, hi), inRange)
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }

    // The range 0 to 255 accepts any byte, so false can only come from the missing canvas or,
    // below, the missing bitmap.
    EXPECT_FALSE(LookupType::CheckColorItem(nullptr, {0, 0, 6, 4}, 0, 255));
    knit->pBitmap.reset();
    EXPECT_FALSE(LookupType::CheckColorItem(knit, {0, 0, 6, 4}, 0, 255));
}

}  // namespace
