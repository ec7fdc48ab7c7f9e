/*
 * Writes a pattern document with a real machine plug-in and reads it back, first as plain archive
 * bytes and then as a compound file on disk. The reader gets its surroundings from a
 * DocumentParts: it binds the stored machine, has the views built and asks for the window of a
 * work page, and the doubles here depend on that order. The fixture holds one written document
 * that the tests store, damage or lay out in older versions. Questions and error boxes go to a
 * scripted presenter, so a test sets the answer before it starts the read.
 */
#include "app/document/MachineBinding.h"
#include "app/document/PatternDocumentFile.h"
#include "app/document/PatternDocumentStore.h"
#include "machinebase/DocumentLimits.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/action/BaseActionPage.h"
#include "platform/archive/Archive.h"
#include "platform/journal/Journal.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <map>

namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using tarvex::PatternDocumentFile;

// A work page that stores one number of its own.
class NumberPage : public stitchbed::CBaseActionPage {
public:
    std::uint32_t number = 0;
    // Keeps the version handed to the page, so that a test can see whether an old file's own
    // version reaches it and not the current one.
    std::uint32_t readVersion = 0;

    // The version is ignored, so a page takes the same four bytes in each layout.
    void Serialize(ArchiveWriter& archive, std::uint32_t) override { archive.writeU32(number); }
    void Serialize(ArchiveReader& archive, std::uint32_t version) override {
        number = archive.readU32();
        readVersion = version;
    }
};

// A document as the editor holds one: the machine bound from the program
// folder, and a window for every work page once the views are built.
class Document : public tarvex::DocumentParts {
public:
    // The binding stays with the document and the caller gets a borrowed machine pointer, or null
    // when the bind failed. The pointer ends with the binding, so binding again invalidates it.
    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine& stored) override {
        binding = tarvex::MachineBinding::Bind(vektest::programFolder(), stored);
        return binding ? binding->Machine() : nullptr;
    }
    // Needs a successful BindMachine first, because the page list comes from the bound machine.
    void BuildViews() override {
        for (const stitchbed::tagPageParam& page : binding->Machine()->GetWorkPageList()) {
            pages[page.strWorkName] = std::make_unique<NumberPage>();
        }
    }
    // Null tells the caller that the page has no window. The lookup uses find, since indexing the
    // map would add an empty entry.
    stitchbed::CBaseActionPage* WorkPageWindow(const QString& workName) override {
        const auto page = pages.find(workName);
        return page == pages.end() ? nullptr : page->second.get();
    }

    // Declared before the pages, so the windows are destroyed first and the machine's binding
    // after them.
    std::unique_ptr<tarvex::MachineBinding> binding;
    std::map<QString, std::unique_ptr<NumberPage>> pages;
};

class PatternDocumentFileTest : public StartedStore {
protected:
    void SetUp() override {
        // Both settings are in place before the machine is bound. The check on Shaping below stops
        // a test early if the machine did not come up in the form these tests expect.
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 0);
        tarvex::StoredMachine stored{
            u"Velmar.dll"_qs, tarvex::kDocumentVersion, 2, u"MV-60 3S"_qs, u"Morvalt"_qs, 10, 2};
        ASSERT_TRUE(m_written.BindMachine(stored));
        ASSERT_TRUE(m_written.binding->Machine()->Shaping());
        m_written.BuildViews();
        // Only the first page in the map's order gets a number. The map sorts by work name, so
        // begin() finds the same page again after a read, whatever order the machine lists its
        // pages in.
        m_written.pages.begin()->second->number = 1234;
    }

    // The result depends on the pages m_written holds at the time of the call: a test that clears
    // them gets a document without page data.
    QByteArray Written() {
        ArchiveWriter archive;
        PatternDocumentFile::Write(archive, u"Velmar.dll"_qs, *m_written.binding->Machine(),
                                   m_written);
        return archive.data();
    }

    // The document in an older version's layout, as the program once wrote it.
    QByteArray WrittenAs(std::uint32_t version, std::int32_t machineType = 2) {
        // The layout grows with the version. 0x100 has the plug-in name, the version, the machine
        // and the bare pages; 0x101 adds the machine type, five numbers, the page count and the
        // page names; 0x103 adds the machine name; 0x104 adds the factory name and two ids. A
        // 0x103 file therefore runs name, version, type, five zeros, machine name, machine, count,
        // pages.
        stitchbed::CStitchbedType& machine = *m_written.binding->Machine();
        ArchiveWriter archive;
        archive.writeString(u"Velmar.dll");
        archive.writeU32(version);
        if (version >= 0x101) {
            archive.writeI32(machineType);
            for (int i = 0; i < 5; ++i) {
                archive.writeU32(0);
            }
        }
        if (version >= 0x103) {
            archive.writeString(machine.GetMachineName());
        }
        if (version >= 0x104) {
            archive.writeString(machine.GetFactoryName());
            archive.writeI32(machine.GetFactoryId());
            archive.writeI32(machine.GetMachineId());
        }
        machine.Serialize(archive, version, {}, nullptr);
        if (version >= 0x101) {
            archive.writeU32(static_cast<std::uint32_t>(machine.GetWorkPageList().size()));
        }
        for (const stitchbed::tagPageParam& page : machine.GetWorkPageList()) {
            if (version >= 0x101) {
                // The file carries the page name, while the window is looked up by the work name.
                // The two must not be swapped.
                archive.writeString(page.strPageName);
            }
            // Indexing gives a null pointer for a work name without a window, so this needs the
            // pages that SetUp built and cannot be used once they are cleared.
            m_written.pages[page.strWorkName]->Serialize(archive, version);
        }
        return archive.data();
    }

    static PatternDocumentFile::Outcome Read(const QByteArray& bytes, Document& document) {
        ArchiveReader archive(bytes);
        const PatternDocumentFile::Outcome outcome = PatternDocumentFile::Read(archive, document);
        // Bytes left over would mean that the reader and the writer disagree on the layout even
        // though no error was raised. A read that throws never gets here, so tests that expect a
        // refusal call the reader directly.
        EXPECT_TRUE(archive.atEnd());
        return outcome;
    }

    Document m_written;
};

TEST_F(PatternDocumentFileTest, ADocumentReadAndWrittenAgainIsTheSameBytes) {
    const QByteArray bytes = Written();
    // A string is stored as FF FE FF, a character count and UTF-16 with the low byte first: 4
    // bytes of head and 10 characters of 2 bytes make 24. The length is passed because the literal
    // contains zero bytes, at which a plain C string would end.
    const QByteArray name("\xFF\xFE\xFF\x0AV\0e\0l\0m\0a\0r\0.\0d\0l\0l\0", 24);
    EXPECT_EQ(bytes.first(24), name);
    // The version 0x0108 with its low byte first.
    EXPECT_EQ(bytes.sliced(24, 4), QByteArray("\x08\x01\0\0", 4));
    EXPECT_EQ(bytes.sliced(28, 14), QByteArray("\xFF\xFE\xFF\x05S\0T\0A\0R\0T\0", 14));
    // The literal is split after \x03 because E is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_TRUE(
        bytes.endsWith(QByteArray("\xFF\xFE\xFF\x03"
                                  "E\0N\0D\0",
                                  10)));

    Document read;
    EXPECT_EQ(Read(bytes, read), PatternDocumentFile::Outcome::Read);
    EXPECT_EQ(read.binding->Machine()->GetMachineName(), u"MV-60 3S"_qs);
    EXPECT_EQ(read.pages.size(), 2u);
    EXPECT_EQ(read.pages.begin()->second->number, 1234u);
    ArchiveWriter again;
    // Writing what was read shows more than comparing single fields: a value lost or changed on
    // the way would alter the bytes.
    PatternDocumentFile::Write(again, u"Velmar.dll"_qs, *read.binding->Machine(), read);
    EXPECT_EQ(again.data(), bytes);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(PatternDocumentFileTest, OlderVersionsOpenOnlyAfterTheQuestion) {
    for (const std::uint32_t version : {0x101u, 0x103u, 0x105u, 0x107u}) {
        SCOPED_TRACE(version);
        vektest::presenter().clear();
        // The scripted answer is used up by the question the read asks, so it has to be set before
        // the read.
        vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
        Document read;
        EXPECT_EQ(Read(WrittenAs(version), read), PatternDocumentFile::Outcome::Converted);
        ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
        EXPECT_EQ(read.pages.begin()->second->number, 1234u);
        // The page is told the version of the file, which it needs to choose the right layout for
        // its own data.
        EXPECT_EQ(read.pages.begin()->second->readVersion, version);

        vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
        Document declined;
        ArchiveReader archive(WrittenAs(version));
        // Cancel ends the read by exception, and before the machine is bound: the document stays
        // without a binding.
        EXPECT_THROW(PatternDocumentFile::Read(archive, declined), ArchiveError);
        EXPECT_FALSE(declined.binding);
    }
    // The oldest layout has no machine type: only a plug-in of kind 0 reads it.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    Document oldest;
    ArchiveReader archive(WrittenAs(0x100));
    EXPECT_THROW(PatternDocumentFile::Read(archive, oldest), ArchiveError);
}

TEST_F(PatternDocumentFileTest, VersionsOutsideTheKnownOnesAreRefusedWithoutAQuestion) {
    // The nearest values on either side of the range: 0x109 is one above the current 0x108, and
    // 0xFF is one below the oldest, 0x100.
    for (const std::uint32_t version : {0x109u, 0xFFu}) {
        QByteArray bytes = Written();
        // The version follows the 24 bytes of the plug-in name. 0x109 becomes 09 01, and the two
        // high bytes stay zero.
        bytes[24] = static_cast<char>(version & 0xFF);
        bytes[25] = static_cast<char>(version >> 8);
        Document read;
        ArchiveReader archive(bytes);
        EXPECT_THROW(PatternDocumentFile::Read(archive, read), ArchiveError) << version;
        EXPECT_TRUE(vektest::presenter().boxes().empty());
    }
}

TEST_F(PatternDocumentFileTest, ASectionOutOfPlaceIsLoggedAndRefused) {
    QByteArray bytes = Written();
    // Split for the same reason as the end marker: A would be read as part of the hex escape.
    const QByteArray action(
        "\xFF\xFE\xFF\x06"
        "A\0C\0T\0I\0O\0N\0",
        16);
    const qsizetype at = bytes.indexOf(action);
    ASSERT_GT(at, 0);
    // Skipping the 4 bytes of head changes only the first letter, ACTION to XCTION. The length
    // still fits, so the string reads well and only its value is wrong.
    bytes.replace(at + 4, 2, QByteArray("X\0", 2));
    Document read;
    ArchiveReader archive(bytes);
    EXPECT_THROW(PatternDocumentFile::Read(archive, read), ArchiveError);
    EXPECT_TRUE(vektest::readFile(platform::journalFilePath()).contains("action section err."));
}

TEST_F(PatternDocumentFileTest, TheStoredMachineIsBoundOrTheUserIsTold) {
    struct Case {
        const char16_t* plugin;
        const char16_t* factory;
        const char16_t* machine;
        bool opens;
        const char16_t* told;  // part of the box, or nothing
    };
    // The factory may be given by its Chinese name. An unknown machine name still opens, but the
    // user is told; an unknown factory, a missing plug-in or a plug-in name with a folder part
    // binds nothing.
    for (const Case& c :
         {Case{u"Velmar.dll", u"莫尔瓦特", u"MV-80 4S", true, nullptr},
          Case{u"Velmar.dll", u"Morvalt", u"Gone 9", true, u"Gone 9"},
          Case{u"Velmar.dll", u"Nobody", u"MV-80 4S", false, u"Nobody"},
          Case{u"Missing.dll", u"Morvalt", u"MV-80 4S", false, u"Missing.dll"},
          Case{u"../Velmar.dll", u"Morvalt", u"MV-80 4S", false, u"../Velmar.dll"}}) {
        vektest::presenter().clear();
        Document document;
        const tarvex::StoredMachine stored{QString::fromUtf16(c.plugin),
                                           tarvex::kDocumentVersion,
                                           2,
                                           QString::fromUtf16(c.machine),
                                           QString::fromUtf16(c.factory),
                                           10,
                                           4};
        EXPECT_EQ(document.BindMachine(stored) != nullptr, c.opens)
            << QString::fromUtf16(c.plugin).toStdString();
        // A silent bind has to give exactly the stored machine, or the user would get another one
        // without a word.
        if (c.told == nullptr) {
            EXPECT_TRUE(vektest::presenter().boxes().empty());
            EXPECT_EQ(document.binding->Machine()->GetMachineName(), QString::fromUtf16(c.machine));
        } else {
            ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
            EXPECT_TRUE(
                vektest::presenter().boxes().front().text.contains(QString::fromUtf16(c.told)));
        }
    }
}

// Loading a library runs its initialisers, so a document that names a library
// other than a machine plug-in is refused while that library is still unloaded.
TEST_F(PatternDocumentFileTest, ALibraryThatIsNoMachinePluginIsRefusedWithoutLoadingIt) {
    const QString folder = QStringLiteral(VEK_TEST_PLUGIN_FOLDER);
    const QString library = folder + u"PlatformPluginFixture.so"_qs;
    // Without the file the bind would fail for a missing library and the test would prove nothing
    // about loading.
    ASSERT_TRUE(QFile::exists(library));
    vektest::presenter().clear();
    const tarvex::StoredMachine stored{u"PlatformPluginFixture.dll"_qs,
                                       tarvex::kDocumentVersion,
                                       2,
                                       u"MV-60 3S"_qs,
                                       u"Morvalt"_qs,
                                       10,
                                       2};

    EXPECT_EQ(tarvex::MachineBinding::Bind(folder, stored), nullptr);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(stored.pluginFile));
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the process,
    // and null otherwise. A handle obtained this way still counts as a reference, hence the
    // dlclose below.
    void* resident = dlopen(QFile::encodeName(library).constData(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(resident, nullptr) << "the library was loaded";
    if (resident != nullptr) {
        dlclose(resident);
    }
}

TEST_F(PatternDocumentFileTest, AWorkPageWithoutItsWindowIsLeftOutAndItsDataIsNeverSkipped) {
    const QByteArray withPages = Written();
    // Without windows the writer has nobody to store the pages' data, so the second set of bytes
    // lacks it.
    m_written.pages.clear();
    const QByteArray withoutPages = Written();

    // Builds no windows, so WorkPageWindow answers null for whatever page the reader asks about.
    struct Viewless : Document {
        void BuildViews() override {}
    };
    Viewless read;
    EXPECT_EQ(Read(withoutPages, read), PatternDocumentFile::Outcome::Read);
    Viewless unreadable;
    ArchiveReader reader(withPages);
    EXPECT_THROW(PatternDocumentFile::Read(reader, unreadable), ArchiveError)
        << "a page's data can only be read by its window";
}

}  // namespace

namespace {

TEST_F(PatternDocumentFileTest, ADocumentFileIsACompoundFileWithItsContentsStream) {
    const QString path = vektest::scratchFolder() + u"swatch.VEK"_qs;
    const platform::StorageStatus saved = tarvex::PatternDocumentStore::Save(
        path, u"Velmar.dll"_qs, *m_written.binding->Machine(), m_written);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->streamNames(), QStringList{u"Contents"_qs});
    // The stream holds exactly the archive bytes, so what the other tests show about the bytes
    // also holds for files.
    EXPECT_EQ(*file->readStream(u"Contents", stitchbed::kMaxDocumentBytes), Written());

    Document read;
    const auto opened = tarvex::PatternDocumentStore::Open(path, read);
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_EQ(*opened, PatternDocumentFile::Outcome::Read);
    EXPECT_EQ(read.pages.begin()->second->number, 1234u);

    // Starting at 7 shows whether the call wrote the values. A document sets all three to 0 and
    // gives no image.
    std::uint32_t width = 7;
    std::uint32_t height = 7;
    std::uint32_t colours = 7;
    EXPECT_TRUE(tarvex::PatternDocumentStore::ReadThumbnail(path, width, height, colours).isNull());
    EXPECT_EQ(width + height + colours, 0u);
    // For a file name ending in .BMP the outputs are left alone. Only the width is set back to 7,
    // so only the width is checked.
    width = 7;
    EXPECT_TRUE(tarvex::PatternDocumentStore::ReadThumbnail(vektest::scratchFolder() + u"a.BMP"_qs,
                                                            width, height, colours)
                    .isNull());
    EXPECT_EQ(width, 7u);
}

// Notes what the process holds when the machine is to be bound: the file has
// been read by then, and none of it made into canvases yet.
class MemoryAtBinding : public tarvex::DocumentParts {
public:
    // Returning null ends the read right after the measurement, so nothing built later can count
    // towards it.
    stitchbed::CStitchbedType* BindMachine(const tarvex::StoredMachine&) override {
        resident = vektest::residentBytes();
        return nullptr;
    }
    void BuildViews() override {}
    stitchbed::CBaseActionPage* WorkPageWindow(const QString&) override { return nullptr; }

    // Stays 0 if the read never came as far as the machine, which the test checks before it uses
    // the figure.
    std::int64_t resident = 0;
};

TEST_F(PatternDocumentFileTest, OpeningA40MiBDocumentReadsItWithOneCopy) {
    constexpr qsizetype kContentsBytes = qsizetype{40} << 20;
    const QString path = vektest::scratchFolder() + u"large.VEK"_qs;
    {
        // The block ends the life of these buffers before the baseline is taken; otherwise memory
        // they give back later could hide a second copy.
        QByteArray contents = Written();
        // Zeros after the end of a valid document bring the stream to exactly 40 MiB. The start
        // still reads normally, so the read gets to the binding.
        contents.append(QByteArray(kContentsBytes - contents.size(), '\0'));
        const std::array streams{platform::CompoundStream{u"Contents"_qs, contents}};
        ASSERT_TRUE(platform::writeCompoundFile(path, streams));
    }
    const std::int64_t before = vektest::residentBytes();
    ASSERT_GT(before, 0);
    MemoryAtBinding parts;
    EXPECT_FALSE(tarvex::PatternDocumentStore::Open(path, parts));
    ASSERT_GT(parts.resident, 0) << "the machine was never to be bound";
    // One copy of the stream and libgsf's tables; a second copy of the file
    // would make it twice that.
    EXPECT_LT(parts.resident - before, kContentsBytes * 3 / 2)
        << "held " << (parts.resident - before) << " bytes more";
}

TEST_F(PatternDocumentFileTest, AFileThatIsNoDocumentSaysWhy) {
    const QString path = vektest::scratchFolder() + u"notes.VEK"_qs;
    vektest::writeFile(path, "plain text, no compound file");
    Document read;
    const auto opened = tarvex::PatternDocumentStore::Open(path, read);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().contains(path)) << opened.error().toStdString();
    EXPECT_FALSE(read.binding);

    // A proper compound file whose stream stops early. The 100 bytes reach past the name (24), the
    // version (4) and the START mark (14), so the read has to fail further in.
    const std::array truncated{platform::CompoundStream{u"Contents"_qs, Written().first(100)}};
    ASSERT_TRUE(platform::writeCompoundFile(path, truncated));
    EXPECT_FALSE(tarvex::PatternDocumentStore::Open(path, read));
}

}  // namespace
