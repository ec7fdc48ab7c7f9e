/*
 * Fixes the bytes of a document's palette and canvas sections and checks how reading copes with
 * odd or damaged input. Expected bytes are built by hand with an ArchiveWriter, compared with what
 * Serialize writes, then read into a second SmallMachine. The version decides the layout: section
 * tags from 264, the palette from 514, and bitmaps packed into runs from 518, with plain cells
 * before that. Reading calls InitCanvasList again, so canvas pointers fetched earlier must not be
 * used afterwards. Refused input ends in ArchiveError, a canvas unfit for saving in
 * CanvasSaveError.
 */
#include "machinebase/StitchbedType.h"
#include "platform/archive/Archive.h"
#include "platform/journal/Journal.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace stitchbed;
using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using platform::Rect;

using ByteRows = std::vector<std::vector<std::uint8_t>>;

// The first row sets the width, so the other rows must be just as long. Rows are copied one at a
// time because QImage pads each scan line to a multiple of four bytes. No rows give a null 0 by 0
// image.
std::unique_ptr<QImage> bitmapOf(const ByteRows& cells) {
    const int height = static_cast<int>(cells.size());
    const int width = height ? static_cast<int>(cells.front().size()) : 0;
    auto bitmap = std::make_unique<QImage>(width, height, QImage::Format_Indexed8);
    for (int y = 0; y < height; ++y) {
        std::copy(cells[static_cast<std::size_t>(y)].begin(),
                  cells[static_cast<std::size_t>(y)].end(), bitmap->scanLine(y));
    }
    return bitmap;
}

// Takes just the width of each scan line, leaving out the padding: a row of 6 cells occupies 8
// bytes in the QImage.
ByteRows cellsOf(const QImage& bitmap) {
    ByteRows cells(static_cast<std::size_t>(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        cells[static_cast<std::size_t>(y)].assign(row, row + bitmap.width());
    }
    return cells;
}

// Packed, this is one run: row 1 from column 1, cells 3 0 4. The blank between the two filled
// cells stays inside it, and the blank rows store nothing.
const ByteRows kKnitCells = {{0, 0, 0, 0}, {0, 3, 0, 4}, {0, 0, 0, 0}};
// In the first row 7 alone forms the run, so packing loses 205 and 210 on either side; in the
// second row 205 lies between 5 and 9 and is kept.
const ByteRows kFuncCells = {{0, 0, 205, 7, 0, 210}, {5, 205, 9, 0, 0, 0}};
// Function-line cells of 201 and above outside a row's run are not stored.
const ByteRows kFuncCellsPacked = {{0, 0, 0, 7, 0, 0}, {5, 205, 9, 0, 0, 0}};
const Rect kKnitData{0, 0, 4, 3};
const Rect kFuncData{0, 0, 6, 2};

// A machine with a knit canvas and a function-line canvas of two lines.
// InitCanvasList makes them without bitmaps, as a plug-in does before it
// reads a document; `fill` gives them their bitmaps for saving.
class SmallMachine : public CStitchbedType {
public:
    using CStitchbedType::SerializeBitmap;
    using CStitchbedType::SerializeShorts;

    // A virtual call in a constructor reaches this class's version, and withYarn still has its
    // initial false here, so a new machine has two canvases.
    SmallMachine() { InitCanvasList(); }

    // Bitmap, szCanvas and rcData are set together, because saving refuses a canvas where they
    // disagree.
    void fill() {
        knit()->pBitmap = bitmapOf(kKnitCells);
        knit()->szCanvas = {4, 3};
        knit()->rcData = kKnitData;
        funcLine()->pBitmap = bitmapOf(kFuncCells);
        funcLine()->szCanvas = {6, 2};
        funcLine()->rcData = kFuncData;
    }

    CanvasInfoTag* knit() { return canvas(u"VIEW_TYPE_KNIT"_qs); }
    CanvasInfoTag* funcLine() { return canvas(u"VIEW_TYPE_FUNC_LINE"_qs); }

    // The result points into m_canvases, which InitCanvasList clears: fetch the canvas again after
    // a read.
    CanvasInfoTag* canvas(const QString& viewType) {
        CanvasInfoTag* found = nullptr;
        GetCanvasInfo(found, viewType);
        return found;
    }

    // Set after construction, this takes effect when reading rebuilds the canvas list.
    bool withYarn = false;

protected:
    void InitCanvasList() override {
        m_canvases.clear();
        auto knitCanvas = std::make_unique<CanvasInfoTag>();
        knitCanvas->strViewType = u"VIEW_TYPE_KNIT"_qs;
        m_canvases.push_back(std::move(knitCanvas));
        auto func = std::make_unique<CanvasInfoTag>();
        func->strViewType = u"VIEW_TYPE_FUNC_LINE"_qs;
        func->nFuncCount = 2;
        // The rows 9 to 9 are written as they stand, but reading puts the data rectangle's rows in
        // their place: the second column, {3, 9, 4, 9}, comes back as {3, 0, 4, 2}.
        func->funcItems[0].rcColumn = {1, 9, 2, 9};
        func->funcItems[1].rcColumn = {3, 9, 4, 9};
        m_canvases.push_back(std::move(func));
        if (withYarn) {
            auto yarn = std::make_unique<CanvasInfoTag>();
            yarn->strViewType = u"VIEW_TYPE_YARN"_qs;
            m_canvases.push_back(std::move(yarn));
        }
    }
};

// Cells follow one another without padding between rows, which is the body's layout before version
// 518.
void writeRaw(ArchiveWriter& out, const ByteRows& cells) {
    for (const auto& row : cells) {
        for (const std::uint8_t cell : row) {
            out.writeU8(cell);
        }
    }
}

struct CellRun {
    std::int32_t row;
    std::int32_t column;
    std::vector<std::uint8_t> cells;
};

// Each run is row, column, count and cells. The closing -1 stands where the next row number would
// be, so a blank bitmap still takes four bytes.
void writeRuns(ArchiveWriter& out, const std::vector<CellRun>& runs) {
    for (const auto& [row, column, cells] : runs) {
        out.writeI32(row);
        out.writeI32(column);
        out.writeI32(static_cast<std::int32_t>(cells.size()));
        for (const std::uint8_t cell : cells) {
            out.writeU8(cell);
        }
    }
    out.writeI32(-1);
}

// The expected bytes of SmallMachine's sections, laid out field by field.
QByteArray expectedSections(std::uint32_t version, bool withPalette) {
    const bool tags = version >= 264;
    ArchiveWriter out;
    if (version >= 514) {
        out.writeString(u"PALETTE");
        // The count is 0 when the machine has not made its palette, and no entries follow then.
        out.writeI32(withPalette ? 256 : 0);
        if (withPalette) {
            // A separate machine supplies the default colours, so that asking for them does not
            // make a palette in the machine under test.
            SmallMachine reference;
            for (const QRgb entry : reference.GetCanvasPalette({})->Entries) {
                out.writeU32(entry);
            }
        }
    }
    if (tags) {
        out.writeString(u"CANVAS");
    }
    out.writeI32(2);

    if (tags) {
        out.writeString(u"VIEW");
    }
    out.writeString(u"VIEW_TYPE_KNIT");
    out.writeI32(4);
    out.writeI32(3);
    out.writeRect(kKnitData);
    // The number of function columns; the knit canvas has none, so no column rectangles follow.
    out.writeI32(0);
    if (tags) {
        out.writeString(u"BITMAP");
    }
    if (version >= 518) {
        writeRuns(out, {{1, 1, {3, 0, 4}}});
    } else {
        writeRaw(out, kKnitCells);
    }

    if (tags) {
        out.writeString(u"VIEW");
    }
    out.writeString(u"VIEW_TYPE_FUNC_LINE");
    out.writeI32(6);
    out.writeI32(2);
    out.writeRect(kFuncData);
    out.writeI32(2);
    out.writeRect({1, 9, 2, 9});
    out.writeRect({3, 9, 4, 9});
    if (tags) {
        out.writeString(u"BITMAP");
    }
    if (version >= 518) {
        // ByteRows of 201 and above do not end a run, but are kept inside one.
        writeRuns(out, {{0, 3, {7}}, {1, 0, {5, 205, 9}}});
    } else {
        writeRaw(out, kFuncCells);
    }
    return out.data();
}

QByteArray written(SmallMachine& machine, std::uint32_t version) {
    ArchiveWriter out;
    machine.Serialize(out, version, u"VIEW_TYPE_KNIT"_qs, nullptr);
    return out.data();
}

TEST(MachineSections, AreWrittenByteForByteAtEveryVersionGateAndReadBack) {
    // 263 has no tags, 264 has tags but plain cells, 514 adds the palette, 518 packs the bitmaps,
    // and 536 checks that a later version keeps that layout.
    for (const std::uint32_t version : {263u, 264u, 514u, 518u, 536u}) {
        for (const bool withPalette : {false, true}) {
            SmallMachine machine;
            machine.fill();
            if (withPalette) {
                // Called for its side effect: the palette is made on request, and without this
                // call the section is written with a count of 0.
                machine.GetCanvasPalette({});
            }
            const QByteArray bytes = written(machine, version);
            EXPECT_EQ(bytes, expectedSections(version, withPalette))
                << "version " << version << " palette " << withPalette;

            SmallMachine reader;
            ArchiveReader in(bytes);
            reader.Serialize(in, version, u"VIEW_TYPE_KNIT"_qs, nullptr);
            EXPECT_TRUE(in.atEnd());
            for (const QString& view : {u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}) {
                const CanvasInfoTag& original = *machine.canvas(view);
                const CanvasInfoTag& read = *reader.canvas(view);
                EXPECT_EQ(read.szCanvas, original.szCanvas);
                EXPECT_EQ(read.rcData, original.rcData);
                ASSERT_NE(read.pBitmap, nullptr);
                EXPECT_EQ(read.pBitmap->format(), QImage::Format_Indexed8);
                EXPECT_EQ(read.pBitmap->colorTable(), reader.GetCanvasPalette({})->colorTable());
                // Packed function lines lose their outer 205 and 210, so they are compared with
                // kFuncCellsPacked instead of the saved bitmap.
                const bool packedFuncLine = version >= 518 && &original == machine.funcLine();
                EXPECT_EQ(cellsOf(*read.pBitmap),
                          packedFuncLine ? kFuncCellsPacked : cellsOf(*original.pBitmap))
                    << view.toStdString() << " version " << version;
            }
            // The columns stay as the machine built them, with the data rows.
            EXPECT_EQ(reader.funcLine()->funcItems[1].rcColumn, (Rect{3, 0, 4, 2}));
        }
    }
}

// A row of `width` blank cells but for `cells`, by column.
std::vector<std::uint8_t> rowOf(std::size_t width,
                                std::initializer_list<std::pair<std::size_t, std::uint8_t>> cells) {
    // Columns are not checked and must be below width; a later entry for the same column wins.
    std::vector<std::uint8_t> row(width, 0);
    for (const auto& [column, cell] : cells) {
        row[column] = cell;
    }
    return row;
}

TEST(MachineSections, BlankRowsWriteNoRunsAndABlankBitmapOnlyTheEnd) {
    // Rows wider than a word of cells, their runs starting and ending on
    // either side of a word's edge.
    const ByteRows wide = {rowOf(20, {{8, 9}}), rowOf(20, {{0, 1}, {19, 2}}),
                           rowOf(20, {{7, 3}, {16, 4}}), rowOf(20, {})};
    // A run spans the first to the last filled cell: in the third row columns 7 to 16, ten cells
    // with 3 first and 4 last. The fourth row is blank and has no run.
    const std::vector<CellRun> wideRuns = {
        {0, 8, {9}}, {1, 0, rowOf(20, {{0, 1}, {19, 2}})}, {2, 7, rowOf(10, {{0, 3}, {9, 4}})}};
    // The second and third cases both hold a row 0 201 255: in a function line nothing there
    // starts a run, elsewhere a run of two cells starts at column 1.
    const struct {
        ByteRows cells;
        bool funcLine;
        std::vector<CellRun> runs;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 0}}, false, {}},
        {{{0, 201, 255}, {0, 0, 0}}, true, {}},
        {{{0, 201, 255}}, false, {{0, 1, {201, 255}}}},
        {{{0, 0, 0}, {9, 0, 0}, {0, 0, 9}}, false, {{1, 0, {9}}, {2, 2, {9}}}},
        {wide, false, wideRuns},
    };
    for (const auto& [cells, funcLine, runs] : cases) {
        const auto bitmap = bitmapOf(cells);
        ArchiveWriter out;
        SmallMachine::SerializeBitmap(out, 518, bitmap.get(), funcLine);
        ArchiveWriter expected;
        writeRuns(expected, runs);
        EXPECT_EQ(out.data(), expected.data());
    }
}

TEST(MachineSections, OnlyEightBitBitmapsHaveABody) {
    const QImage colour(2, 2, QImage::Format_ARGB32);
    ArchiveWriter out;
    EXPECT_THROW(SmallMachine::SerializeBitmap(out, 263, &colour, false), ArchiveError);
    QImage target(2, 2, QImage::Format_ARGB32);
    // Four bytes would fill a 2 by 2 bitmap of one-byte cells, so the input is long enough and the
    // format is what gets refused.
    ArchiveReader in(QByteArray(4, '\1'));
    EXPECT_THROW(SmallMachine::SerializeBitmap(in, 263, &target), ArchiveError);

    // A missing or zero-width bitmap writes nothing, not even the closing -1.
    SmallMachine::SerializeBitmap(out, 518, nullptr, false);
    const QImage empty(0, 3, QImage::Format_Indexed8);
    SmallMachine::SerializeBitmap(out, 518, &empty, false);
    // This also shows that the refused ARGB bitmap left no bytes behind, since it used the same
    // writer.
    EXPECT_TRUE(out.data().isEmpty());
}

TEST(MachineSections, UnknownAndEmptyCanvasesAreReadAndMissingOnesSizedByTheMainView) {
    SmallMachine machine;  // no yarn canvas in the document
    ArchiveWriter out;
    // Version 264 has tags but no palette section, so the data starts at the canvases.
    out.writeString(u"CANVAS");
    out.writeI32(4);
    // A canvas with an empty rectangle before any other keeps nothing.
    out.writeString(u"VIEW");
    out.writeString(u"VIEW_TYPE_FUNC_LINE");
    // The 6 by 2 size is stated, yet no cells follow the BITMAP tag, because an empty rectangle
    // means no body.
    out.writeI32(6);
    out.writeI32(2);
    out.writeRect({});
    out.writeI32(0);
    out.writeString(u"BITMAP");
    // An unknown canvas is read completely and dropped.
    out.writeString(u"VIEW");
    out.writeString(u"VIEW_TYPE_STRANGE");
    out.writeI32(3);
    out.writeI32(1);
    out.writeRect({1, 0, 3, 1});
    out.writeI32(1);
    out.writeRect({0, 0, 1, 1});
    out.writeString(u"BITMAP");
    writeRaw(out, {{7, 7, 7}});
    out.writeString(u"VIEW");
    // The lower-case name still finds the knit canvas: view names are matched without regard to
    // case, unlike the section tags.
    out.writeString(u"view_type_knit");
    out.writeI32(4);
    out.writeI32(3);
    out.writeRect({1, 1, 3, 3});
    out.writeI32(0);
    out.writeString(u"BITMAP");
    writeRaw(out, kKnitCells);
    // An empty rectangle after that takes the first data rectangle read, even
    // the dropped canvas's.
    out.writeString(u"VIEW");
    out.writeString(u"VIEW_TYPE_FUNC_LINE");
    out.writeI32(0);
    out.writeI32(0);
    out.writeRect({});
    out.writeI32(0);
    out.writeString(u"BITMAP");

    machine.withYarn = true;
    ArchiveReader in(out.data());
    machine.Serialize(in, 264, u"VIEW_TYPE_KNIT"_qs, nullptr);
    EXPECT_TRUE(in.atEnd());
    // Knit, function lines and yarn: neither the dropped canvas nor the second function-line
    // record adds an entry.
    EXPECT_EQ(machine.GetCanvasList()->size(), 3u);
    EXPECT_EQ(cellsOf(*machine.knit()->pBitmap), kKnitCells);
    EXPECT_EQ(machine.funcLine()->rcData, (Rect{1, 0, 3, 1}));
    // The size comes from the borrowed {1, 0, 3, 1}, 3 - 1 = 2 wide and 1 - 0 = 1 high, not from
    // the record's 0 by 0.
    EXPECT_EQ(machine.funcLine()->szCanvas, QSize(2, 1));
    EXPECT_EQ(cellsOf(*machine.funcLine()->pBitmap), (ByteRows{{0, 0}}));
    const CanvasInfoTag* yarn = machine.canvas(u"VIEW_TYPE_YARN"_qs);
    // Yarn has no record, so it takes its size and data rectangle from the main view named in the
    // call, here knit.
    EXPECT_EQ(yarn->szCanvas, QSize(4, 3));
    EXPECT_EQ(yarn->rcData, (Rect{1, 1, 3, 3}));
    ASSERT_NE(yarn->pBitmap, nullptr);
    EXPECT_EQ(yarn->pBitmap->size(), QSize(4, 3));

    // The function lines took a rectangle off the origin with its size, so
    // it reaches past their canvas: saved, they would not read back.
    ArchiveWriter saved;
    EXPECT_THROW(machine.Serialize(saved, 264, {}, nullptr), CanvasSaveError);
    // Moved to the origin, the rectangle ends at 2, inside the canvas of width 2; before, it ended
    // at 3.
    machine.funcLine()->rcData = {0, 0, 2, 1};
    EXPECT_NO_THROW(machine.Serialize(saved, 264, {}, nullptr));

    // Without a main view the canvas the document lacks keeps no bitmap.
    SmallMachine noMain;
    noMain.withYarn = true;
    ArchiveReader again(out.data());
    noMain.Serialize(again, 264, {}, nullptr);
    EXPECT_EQ(noMain.canvas(u"VIEW_TYPE_YARN"_qs)->pBitmap, nullptr);
}

TEST(MachineSections, AnEmptyRectangleBeforeAnyOtherLeavesTheCanvasEmpty) {
    SmallMachine machine;
    ArchiveWriter out;
    out.writeI32(1);
    out.writeString(u"VIEW_TYPE_KNIT");
    out.writeI32(4);
    out.writeI32(3);
    out.writeRect({});
    out.writeI32(0);
    ArchiveReader in(out.data());
    // The data ends after the column count, so reading must not look for a body; the stated size
    // of 4 by 3 is dropped as well.
    machine.Serialize(in, 263, {}, nullptr);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(machine.knit()->szCanvas, QSize(0, 0));
    EXPECT_TRUE(machine.knit()->rcData.isEmpty());
    EXPECT_EQ(machine.knit()->pBitmap, nullptr);
}

// Returns the newest entry, or an empty string if the journal cannot be opened, which makes the
// checks on it fail. Trimming removes the final line break, which would otherwise leave an empty
// last line.
QString lastJournalLine() {
    QFile journal(platform::journalFilePath());
    if (!journal.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = journal.readAll().trimmed().split('\n');
    return QString::fromUtf8(lines.back());
}

TEST(MachineSections, AWrongTagOrAnOutOfBoundsValueFailsAfterLogging) {
    SmallMachine source;
    source.fill();
    source.GetCanvasPalette({});
    const QByteArray good = written(source, 518);
    // Both names go through an ArchiveWriter, so that the search matches a string as it is stored.
    // The first match is replaced, so VIEW hits the first canvas's tag.
    const auto replaced = [&good](const char16_t* from, const char16_t* to) {
        ArchiveWriter a, b;
        a.writeString(from);
        b.writeString(to);
        QByteArray bytes = good;
        return bytes.replace(bytes.indexOf(a.data()), a.data().size(), b.data());
    };
    // Offsets count back from the end: the last run takes 4 bytes each for row, column and count,
    // then three cells and the closing 4, in all 19. So 19 is the row, 15 the column and 11 the
    // count. Row 2 is one past a canvas of two rows, and column 4 with three cells ends at 7 where
    // the width is 6.
    const auto patchedInt = [&good](qsizetype offsetFromEnd, std::int32_t value) {
        QByteArray bytes = good;
        ArchiveWriter number;
        number.writeI32(value);
        bytes.replace(bytes.size() - offsetFromEnd, 4, number.data());
        return bytes;
    };
    // The func-line body ends with: row 1, column 0, count 3, 5 205 9, -1.
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {replaced(u"PALETTE", u"PALETTX"), "palette section err."},
        {replaced(u"CANVAS", u"canvas"), "canvas section err."},
        {replaced(u"VIEW", u"VIEX"), "view section err."},
        {replaced(u"BITMAP", u"BITMAX"), "bitmap section err."},
        {patchedInt(19, 2), "bitmap run err."},   // row outside
        {patchedInt(15, 4), "bitmap run err."},   // run past the right edge
        {patchedInt(11, -3), "bitmap run err."},  // negative count
    };
    for (const auto& [bytes, text] : cases) {
        SmallMachine machine;
        ArchiveReader in(bytes);
        try {
            machine.Serialize(in, 518, {}, nullptr);
            ADD_FAILURE() << "read " << text;
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.cause(), ArchiveError::Cause::BadFormat);
            EXPECT_EQ(QString::fromStdString(error.what()), QString::fromLatin1(text));
            const QString line = lastJournalLine();
            EXPECT_TRUE(line.contains(u"StitchbedType"_qs)) << line.toStdString();
            EXPECT_TRUE(line.contains(u"65557"_qs)) << line.toStdString();
            EXPECT_TRUE(line.contains(QString::fromLatin1(text))) << line.toStdString();
        }
    }

    SmallMachine truncated;
    // Cuts the closing -1 in half, so the reader runs out of bytes inside a number.
    ArchiveReader in(good.first(good.size() - 2));
    EXPECT_THROW(truncated.Serialize(in, 518, {}, nullptr), ArchiveError);
}

TEST(MachineSections, HugeSizesCountsAndRectanglesOutsideAreRefused) {
    // The extreme values aim at the arithmetic: 1 << 20 squared is 2 to the 40th cells, and
    // 2147483647 minus -2147483648 does not fit an int, so a width computed that way could not be
    // relied on to refuse the rectangle.
    const struct {
        std::int32_t width;
        std::int32_t height;
        std::int32_t columns;
        Rect data;
    } cases[] = {
        {1 << 20, 1 << 20, 0, {0, 0, 4, 3}},
        {-1, 3, 0, {0, 0, 4, 3}},
        {4, 3, -1, {0, 0, 4, 3}},
        {4, 3, 1 << 30, {0, 0, 4, 3}},
        {4, 3, 0, {-1, 0, 4, 3}},                        // data before the canvas
        {4, 3, 0, {-2147483647 - 1, 0, 2147483647, 3}},  // and far outside
        {4, 3, 0, {0, 0, 5, 3}},                         // past the canvas's edge
        {4, 3, 0, {0, 0, 4, 4}},
        // A small canvas that would make the canvases borrowing its
        // rectangle huge.
        {1, 1, 0, {0, 0, 8000, 8000}},
    };
    for (const auto& [width, height, columns, data] : cases) {
        // Apart from the varied values the document follows the layout of version 518, including a
        // palette section with no entries.
        ArchiveWriter out;
        out.writeString(u"PALETTE");
        out.writeI32(0);
        out.writeString(u"CANVAS");
        out.writeI32(1);
        out.writeString(u"VIEW");
        out.writeString(u"VIEW_TYPE_KNIT");
        out.writeI32(width);
        out.writeI32(height);
        out.writeRect(data);
        out.writeI32(columns);
        out.writeString(u"BITMAP");
        out.writeI32(-1);  // no runs: the record is whole
        SmallMachine machine;
        ArchiveReader in(out.data());
        EXPECT_THROW(machine.Serialize(in, 518, {}, nullptr), ArchiveError)
            << width << " " << columns << " " << data.right << " " << data.bottom;
    }
}

TEST(MachineSections, DamagedDocumentsAreReadOrRefusedButNeverOverrun) {
    for (const std::uint32_t version : {263u, 264u, 518u}) {
        SmallMachine source;
        source.fill();
        source.GetCanvasPalette({});
        const QByteArray good = written(source, version);
        // Seeded by the version, so that the same damage comes back on the next run and a failure
        // can be reproduced.
        std::mt19937 random(version);
        std::uniform_int_distribution<qsizetype> position(0, good.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int attempt = 0; attempt < 400; ++attempt) {
            QByteArray damaged = good;
            // One to four bytes are overwritten: attempt 7 gives 7 % 4 = 3, so flip runs from 0 to
            // 3. A byte may be hit twice or get its old value, so some documents can stay
            // readable.
            for (int flip = 0; flip <= attempt % 4; ++flip) {
                damaged[position(random)] = static_cast<char>(byte(random));
            }
            // Every fifth attempt also shortens the document, possibly to nothing.
            if (attempt % 5 == 0) {
                damaged.truncate(position(random));
            }
            SmallMachine machine;
            machine.withYarn = true;
            ArchiveReader in(damaged);
            // An ArchiveError is an accepted refusal; another exception would escape and fail the
            // test.
            try {
                machine.Serialize(in, version, u"VIEW_TYPE_KNIT"_qs, nullptr);
            } catch (const ArchiveError&) {
            }
            // Checked after a failed read as well: a canvas may lack its bitmap, but one that has
            // it must agree with szCanvas.
            for (const auto& canvas : *machine.GetCanvasList()) {
                if (canvas->pBitmap) {
                    EXPECT_EQ(canvas->pBitmap->size(), canvas->szCanvas);
                }
            }
        }
    }
}

TEST(MachineSections, ACanvasWhoseBitmapAndRectangleDisagreeIsRefusedBeforeWriting) {
    const std::function<void(SmallMachine&)> breaks[] = {
        // a bitmap without data, data without a bitmap, sizes that differ
        [](SmallMachine& m) { m.knit()->rcData = {}; },
        [](SmallMachine& m) { m.knit()->pBitmap.reset(); },
        [](SmallMachine& m) {
            // The bitmap is 4 wide, so the canvas claims a column that its bitmap lacks.
            m.knit()->szCanvas = {5, 3};
        },
        [](SmallMachine& m) { m.funcLine()->nFuncCount = 101; },
        [](SmallMachine& m) {
            m.knit()->rcData = {-1, 0, 4, 3};
        },
        [](SmallMachine& m) {
            m.knit()->rcData = {0, 0, 4, 4};
        },
        [](SmallMachine& m) {
            // Right minus left is 4294967295, which overflows an int.
            m.knit()->rcData = {-2147483647 - 1, 0, 2147483647, 3};
        },
        [](SmallMachine& m) { m.GetCanvasList()->push_back(nullptr); },
    };
    // The unbroken machine must save, otherwise the throws below would prove nothing about the
    // breaks.
    SmallMachine sound;
    sound.fill();
    EXPECT_NO_THROW(written(sound, 518));
    for (const auto& breakIt : breaks) {
        SmallMachine machine;
        machine.fill();
        breakIt(machine);
        ArchiveWriter out;
        EXPECT_THROW(machine.Serialize(out, 518, {}, nullptr), CanvasSaveError);
        EXPECT_TRUE(out.data().isEmpty());
    }

    // A canvas with neither bitmap nor data writes no body and reads back.
    SmallMachine blank;
    blank.fill();
    blank.knit()->pBitmap.reset();
    // szCanvas stays 4 by 3: a size alone is accepted when bitmap and data are both absent.
    blank.knit()->rcData = {};
    const QByteArray bytes = written(blank, 518);
    SmallMachine reader;
    ArchiveReader in(bytes);
    reader.Serialize(in, 518, {}, nullptr);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(cellsOf(*reader.funcLine()->pBitmap), kFuncCellsPacked);
}

TEST(MachineSections, ShortsKeepWhatFitsAndDropTheSurplus) {
    ArchiveWriter out;
    const std::array<std::int16_t, 4> stored{1, -2, 300, -32768};
    SmallMachine::SerializeShorts(out, stored);
    // A marker behind the shorts, read back below to show where the reader stopped.
    out.writeU8(0xAB);

    // Size 2 keeps 1 and -2 and drops 300 and -32768; size 6 fills four values and leaves the last
    // two at 99.
    for (const std::size_t size : {std::size_t{2}, std::size_t{4}, std::size_t{6}}) {
        std::vector<std::int16_t> values(size, 99);
        ArchiveReader in(out.data());
        SmallMachine::SerializeShorts(in, values);
        // Stored values without room must still be read past, or for size 2 this would be a byte
        // of 300.
        EXPECT_EQ(in.readU8(), 0xAB);
        for (std::size_t index = 0; index < size; ++index) {
            EXPECT_EQ(values[index], index < stored.size() ? stored[index] : 99);
        }
    }
}

}  // namespace
