/*
 * Checks what a flat-machine pattern leaves in a document and what it takes back from one. Pattern
 * builds a machine with known values, Written turns it into bytes at a chosen version, and Read
 * loads such bytes into a fresh machine of another model. The refusal tests damage those bytes, or
 * the canvases behind them, and expect ArchiveError. Float-line areas take a separate path: they
 * travel as a named stream beside the archive, built here by FloatLineStream and served by
 * Holding.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "platform/archive/Archive.h"
#include "platform/journal/Journal.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>

namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using velmar::CVelmarType;
using velmar::tagFlatMachineInfo;

constexpr std::uint32_t kCurrent = 0x108;

class DocumentSections : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 0);
    }

    // A pattern of the 60-inch machine with something in every section.
    static std::unique_ptr<CVelmarType> Pattern() {
        // This model is 60 inches wide while Read starts from the 52-inch one; with one model in
        // both places, a bed width that was never stored would go unnoticed.
        auto machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, u"MV-60 3S"_qs);
        EXPECT_TRUE(machine->Shaping());
        machine->YarnSettings()[31][255] = 7;
        machine->YarnSettings()[31][256] = 9;  // beyond what a document keeps
        machine->YarnSettings()[0][0] = 1;
        machine->UserMicros() = {1, 2, 3, 4, 5};
        CVelmarType::BackIntarsiaGrid grid{};
        grid[2][1] = 42;
        // Three rows by two columns, so the 42 at [2][1] is the last cell in use, and a grid read
        // short or transposed would lose it.
        machine->SetBackIntarsia(3, 2, grid);
        return machine;
    }

    // At kCurrent the bytes begin with the pattern's width rather than a version, so a reader must
    // be passed the version they were written at.
    static QByteArray Written(CVelmarType& machine, std::uint32_t version) {
        ArchiveWriter archive;
        machine.Serialize(archive, version, {}, nullptr);
        return archive.data();
    }

    static std::unique_ptr<CVelmarType> Read(const QByteArray& bytes, std::uint32_t version) {
        auto machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ArchiveReader archive(bytes);
        machine->Serialize(archive, version, {}, nullptr);
        // A section read too short could leave bytes behind without throwing, so the end of the
        // archive is checked too.
        EXPECT_TRUE(archive.atEnd());
        return machine;
    }
};

TEST_F(DocumentSections, ADocumentReadBackHoldsWhatWasWritten) {
    const std::unique_ptr<CVelmarType> written = Pattern();
    const QByteArray bytes = Written(*written, kCurrent);
    // The pattern size, then the description of the 60-inch machine.
    ArchiveReader head(bytes);
    EXPECT_EQ(head.readI32(), 512);
    EXPECT_EQ(head.readI32(), 512);
    for (int field = 0; field < tagFlatMachineInfo::FieldCount; ++field) {
        EXPECT_EQ(head.readI32(), written->FlatInfo().values[static_cast<std::size_t>(field)]);
    }
    // A string is stored as FF FE FF, its length in characters, then UTF-16 text with the low byte
    // first: 4 + 3 x 2 = 10 bytes. The size is passed because the literal holds zero bytes, where
    // a plain C string would end.
    EXPECT_EQ(head.readBytes(10), QByteArray("\xFF\xFE\xFF\x03Y\0S\0Y\0", 10));

    const std::unique_ptr<CVelmarType> read = Read(bytes, kCurrent);
    EXPECT_EQ(read->CanvasSize(), QSize(512, 512));
    EXPECT_EQ(read->FlatInfo().values, written->FlatInfo().values);
    EXPECT_EQ(read->FlatInfo()[tagFlatMachineInfo::BedWidth], 60);
    EXPECT_EQ(read->YarnSettings()[31][255], 7);
    EXPECT_EQ(read->YarnSettings()[31][256], 0);
    EXPECT_EQ(read->YarnSettings()[0][0], 1);
    EXPECT_EQ(read->UserMicros(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(read->BackIntarsiaRows(), 3);
    EXPECT_EQ(read->BackIntarsiaCols(), 2);
    EXPECT_EQ(read->BackIntarsia()[2][1], 42);
    EXPECT_EQ(read->GetCanvasList()->size(), 5u);
    // Writing the loaded machine again must give the same bytes, which also covers stored values
    // not compared one by one above.
    EXPECT_EQ(Written(*read, kCurrent), bytes);
}

TEST_F(DocumentSections, OlderDocumentsLackTheirLaterItems) {
    const std::unique_ptr<CVelmarType> written = Pattern();
    struct Case {
        std::uint32_t version;
        int bedWidth;  // 60 when the description is stored, else the database's 52
    };
    // At 0x104 the description is absent, so the machine made by Read keeps its own 52; at 0x106
    // and 0x107 the stored 60 replaces it.
    for (const Case c : {Case{0x104, 52}, Case{0x106, 60}, Case{0x107, 60}}) {
        const std::unique_ptr<CVelmarType> read = Read(Written(*written, c.version), c.version);
        EXPECT_EQ(read->CanvasSize(), QSize(512, 512)) << c.version;
        EXPECT_EQ(read->FlatInfo()[tagFlatMachineInfo::BedWidth], c.bedWidth) << c.version;
        EXPECT_EQ(read->BackIntarsia()[2][1], 42) << c.version;
    }
}

TEST_F(DocumentSections, SizesBeyondTheirBoundsOrTheStreamAreRefused) {
    const std::unique_ptr<CVelmarType> written = Pattern();
    const QByteArray bytes = Written(*written, kCurrent);
    // Offsets from the start: width, height, 16 fields, "YSY", 16 + 32 x 256
    // bytes, "UWD", the user-micro count.
    const qsizetype uwdCount = 8 + 64 + 10 + 16 + 32 * 256 + 10;
    // Past the count's 4 bytes come the five user micros and another 10-byte tag, so this is 8300
    // + 19 = 8319. The column count follows at gridRows + 4.
    const qsizetype gridRows = uwdCount + 4 + 5 + 10;
    // Works on a copy, so each case has a single damaged field. The low byte goes first: 65
    // becomes 41 00 00 00, and -1 four FF bytes.
    const auto patched = [&bytes](qsizetype at, std::int32_t value) {
        QByteArray copy = bytes;
        for (int i = 0; i < 4; ++i) {
            copy[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
        return copy;
    };
    // These checks prove that the offsets land on the counts, 5 micros and 3 rows; with a wrong
    // offset the throws below could have another cause.
    ASSERT_EQ(ArchiveReader(bytes.sliced(uwdCount)).readI32(), 5);
    ASSERT_EQ(ArchiveReader(bytes.sliced(gridRows)).readI32(), 3);
    // The last case ends two bytes into the five user micros: the count is whole, but the stream
    // runs out before the data it promises.
    for (const QByteArray& hostile :
         {patched(uwdCount, -1), patched(uwdCount, 0x7FFFFFFF), patched(gridRows, 65),
          patched(gridRows, -1), patched(gridRows + 4, 65), bytes.first(uwdCount + 6)}) {
        CVelmarType machine(u"Morvalt"_qs, {});
        ArchiveReader archive(hostile);
        EXPECT_THROW(machine.Serialize(archive, kCurrent, {}, nullptr), ArchiveError);
    }
}

TEST_F(DocumentSections, AFunctionLineCanvasOfAnotherWidthIsRefused) {
    const std::unique_ptr<CVelmarType> written = Pattern();
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    // GetCanvasInfo hands out the machine's own canvas, so the changes below end up in what
    // Written stores.
    ASSERT_TRUE(written->GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString()));
    funcLine->szCanvas = {100, 512};
    funcLine->rcData = {0, 0, 100, 512};
    *funcLine->pBitmap = funcLine->pBitmap->copy(0, 0, 100, 512);
    const QByteArray bytes = Written(*written, kCurrent);

    CVelmarType machine(u"Morvalt"_qs, {});
    ArchiveReader archive(bytes);
    EXPECT_THROW(machine.Serialize(archive, kCurrent, {}, nullptr), ArchiveError);
}

// Gives the canvas of `viewType` a size of its own, its cells kept.
void Resize(CVelmarType& machine, const QString& viewType, QSize size) {
    // Size, rectangle and bitmap change together, so the canvas agrees with itself and differs
    // only from the pattern. QImage::copy fills what lies outside the source with zeros: going
    // from 512 rows to 600 adds 88 rows of them.
    stitchbed::CanvasInfoTag* canvas = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(canvas, viewType));
    canvas->szCanvas = size;
    canvas->rcData = {0, 0, size.width(), size.height()};
    *canvas->pBitmap = canvas->pBitmap->copy(0, 0, size.width(), size.height());
}

// From the version that stores the pattern size, every canvas but the PAT
// picture is of that size (the function lines as high), so no canvas can
// make the pattern larger than the document says.
TEST_F(DocumentSections, ACanvasOfAnotherSizeThanThePatternIsRefused) {
    const struct {
        const char* what;
        const char16_t* viewType;  // nothing: the stored pattern size changes instead
        QSize size;                // the size the canvas is given
        bool opens;
    } cases[] = {
        {.what = "a larger intarsia canvas",
         .viewType = u"VIEW_TYPE_INTARSIA",
         .size = {512, 600},
         .opens = false},
        {.what = "a narrower knit canvas",
         .viewType = u"VIEW_TYPE_KNIT",
         .size = {500, 512},
         .opens = false},
        {.what = "taller function lines",
         .viewType = u"VIEW_TYPE_FUNC_LINE",
         .size = {106, 513},
         .opens = false},
        {.what = "a PAT picture of its own size",
         .viewType = u"VIEW_TYPE_PAT",
         .size = {20, 30},
         .opens = true},
        {.what = "a stored pattern size of no canvas",
         .viewType = nullptr,
         .size = {},
         .opens = false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CVelmarType> written = Pattern();
        if (c.viewType != nullptr) {
            Resize(*written, QString::fromUtf16(c.viewType), c.size);
        }
        for (const std::uint32_t version : {0x107u, kCurrent}) {
            QByteArray bytes = Written(*written, version);
            if (c.viewType == nullptr) {
                bytes[0] = 1;  // the stored width, 512, becomes 513
            }
            CVelmarType machine(u"Morvalt"_qs, {});
            ArchiveReader archive(bytes);
            if (c.opens) {
                EXPECT_NO_THROW(machine.Serialize(archive, version, {}, nullptr)) << c.what;
            } else {
                EXPECT_THROW(machine.Serialize(archive, version, {}, nullptr), ArchiveError)
                    << c.what << " at " << version;
            }
        }
    }
    // Older documents take the pattern size from the knit canvas.
    const std::unique_ptr<CVelmarType> older = Pattern();
    // The same larger intarsia canvas that is refused above opens at 0x106, and the size stays 512
    // x 512 because the knit canvas was left alone.
    Resize(*older, u"VIEW_TYPE_INTARSIA"_qs, {512, 600});
    EXPECT_EQ(Read(Written(*older, 0x106), 0x106)->CanvasSize(), QSize(512, 512));
}

// Little-endian 32-bit words.
QByteArray Words(std::initializer_list<std::int32_t> words) {
    QByteArray bytes;
    for (const std::int32_t word : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.append(static_cast<char>(static_cast<std::uint32_t>(word) >> (8 * i)));
        }
    }
    return bytes;
}

// The float-line stream of a document, as the areas' tag, count and records
// give it: two areas, the first with carriers 1 and 6, the second collapsed.
QByteArray FloatLineStream(QStringView tag = u"FTA", std::int32_t count = 2) {
    const QByteArray text(reinterpret_cast<const char*>(tag.utf16()), tag.size() * 2);
    // After the tag and count, each area takes 28 bytes: four rectangle words, eight carrier bytes
    // and a value word. The zero opening the second Words call is therefore the first area's
    // value, and 0, 0, 40, 6 is the second's rectangle. Two records follow whatever `count` says,
    // which is how a count of 3 overruns the stream.
    return QByteArray("\xFF\xFE\xFF") + static_cast<char>(tag.size()) + text +
           Words({count, 2, 30, 10, 36}) + QByteArray("\1\0\0\0\0\1\0\0", 8) +
           Words({0, 0, 0, 40, 6}) + QByteArray(8, '\0') + Words({1});
}

stitchbed::DocumentStreamSource Holding(const QByteArray& floatLines) {
    // The bytes are captured by value, so the source stays valid once the argument, often a
    // temporary, is gone. The stream's name is fixed here, while the tag inside the bytes may
    // differ, as the damaged-stream test needs.
    return [floatLines](QStringView name) -> std::optional<QByteArray> {
        return name == u"FTA" ? std::optional(floatLines) : std::nullopt;
    };
}

TEST_F(DocumentSections, FloatLineAreasTravelInAStreamOfTheirOwn) {
    CVelmarType machine(u"Morvalt"_qs, {});
    EXPECT_TRUE(machine.GetDocumentStreams().empty()) << "a document without areas has none";

    machine.ReadDocumentStreams(Holding(FloatLineStream()));
    ASSERT_EQ(machine.BuoyancyAreas().size(), 2u);
    EXPECT_EQ(machine.BuoyancyAreas()[0].area, (platform::Rect{2, 30, 10, 36}));
    EXPECT_EQ(machine.BuoyancyAreas()[0].bytes,
              (std::array<std::uint8_t, 8>{1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(machine.BuoyancyAreas()[1].value, 1);
    const std::vector<platform::CompoundStream> streams = machine.GetDocumentStreams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].name, u"FTA"_qs);
    EXPECT_EQ(streams[0].bytes, FloatLineStream());

    // A source without the stream must clear the areas loaded before, not leave them in place.
    machine.ReadDocumentStreams(stitchbed::NoDocumentStream);
    EXPECT_TRUE(machine.BuoyancyAreas().empty());
}

TEST_F(DocumentSections, ADamagedFloatLineStreamIsLoggedAndRefused) {
    const QByteArray stream = FloatLineStream();
    const struct {
        const char* name;
        QByteArray bytes;
        const char* logged;
    } cases[] = {
        {"another tag", FloatLineStream(u"FTB"), "fta section err."},
        {"bytes after the last area", stream + '\0', "fta section err."},
        {"a count the stream cannot hold", FloatLineStream(u"FTA", 3), "fta memory err."},
        {"a negative count", FloatLineStream(u"FTA", -1), "fta memory err."},
        {"cut inside the tag", stream.first(5), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal keeps growing from case to case and two pairs of cases expect the same text,
        // so only what is added after this length counts; otherwise an earlier case's message
        // could satisfy a later one.
        const qsizetype logged = vektest::readFile(platform::journalFilePath()).size();
        CVelmarType machine(u"Morvalt"_qs, {});
        EXPECT_THROW(machine.ReadDocumentStreams(Holding(c.bytes)), ArchiveError);
        if (c.logged != nullptr) {
            EXPECT_TRUE(
                vektest::readFile(platform::journalFilePath()).mid(logged).contains(c.logged));
        }
    }
}

}  // namespace
