/*
 * Checks the template library of a machine type: listing types and names, exporting to and
 * importing from the template file, deleting, and the commands that ask for a path. Tests fill the
 * database, run an operation through TemplateMachine, and compare the rows or the exact bytes with
 * a layout built by hand in LayoutBytes. The same export serves as the input of imports, which
 * ties both directions together. Messages go to a scripted presenter, whose list of boxes shows
 * whether a failure was reported or silent, and which also supplies the answers of file dialogs.
 */
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateFile.h"
#include "machinebase/tests/TemplateBytes.h"
#include "machinebase/tests/TemplateLibrary.h"
#include "platform/archive/Archive.h"
#include "platform/database/Database.h"
#include "platform/folders/Folders.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::ArchiveReader;
using platform::ArchiveWriter;
using platform::db::Connection;
using platform::db::Recordset;
using platform::db::Value;
using stitchbed::CStitchbedType;
using stitchbed::tagTemplateInfo;
using stitchbed::tagTemplateType;
using stitchbed::TemplateRecord;
using templatetest::LayoutBytes;
using templatetest::Row;

// A machine type on the test's database, of any machine type number, that may
// carry one further canvas stored in `viewColumn`.
class TemplateMachine : public CStitchbedType {
public:
    // The view column may stay empty, and the machine then has no further canvas. The connection
    // may be null, which one test uses to reach the failure paths.
    TemplateMachine(Connection* connection, int machineType, QString viewColumn = {})
        : m_machineType(machineType), m_viewColumn(std::move(viewColumn)) {
        m_pConnection = connection;
    }
    int GetMachineType() override { return m_machineType; }

    using CStitchbedType::GetDefaultTplFile;
    using CStitchbedType::TemplateExport;
    using CStitchbedType::TemplateImport;

protected:
    // With an empty column the base class is not asked and the record gains no view block, which
    // is why expectedExport ends each record at its function lines.
    bool TemplateExportView(const Recordset& row, TemplateRecord& record) override {
        return !m_viewColumn.isEmpty() &&
               CStitchbedType::TemplateExportView(row, record, u"VIEW_TYPE_YARN"_qs, m_viewColumn);
    }
    // The version is tested before the archive is touched. A file without view blocks has no
    // presence byte, and reading one there would take the first byte of whatever follows and shift
    // the rest of the file.
    bool TemplateImportView(int version, ArchiveReader& archive, TemplateRecord& record) override {
        return !m_viewColumn.isEmpty() && stitchbed::hasTemplateViewBlocks(version) &&
               CStitchbedType::TemplateImportView(archive, record, u"VIEW_TYPE_YARN"_qs,
                                                  m_viewColumn);
    }

private:
    int m_machineType;
    QString m_viewColumn;
};

class TemplateStore : public templatetest::TemplateLibrary {
protected:
    // A small library: two user templates of types 1 and 2 and one standard one.
    void fillLibrary() {
        // Picture and function data must match the sizes: 2 x 2 = 4 bytes, and 3 function columns
        // x 2 rows = 6 bytes. On an empty table the three rows get the IDs 1, 2 and 3, which the
        // deletion test uses as plain numbers.
        insert({u"Rib"_qs, u"罗纹"_qs, 1, 2, 2, 5, 1, 1, 0, 1, 3, QByteArray("\x01\x02\x03\x04"),
                QByteArray("\x0A\x0B\x0C\x0D\x0E\x0F")});
        // Has a function width of 3 but no function flag and no data, so the export has to keep
        // the width and still write no bytes for it.
        insert({u"Moss"_qs, {}, 0, 1, 1, 0, 2, 0, 0, 0, 3, QByteArray("\x09"), Value::null()});
        insert({u"Standard"_qs, {}, 0, 1, 1, 0, 1, 0, 1, 0, 0, QByteArray("\x07"), Value::null()});
    }

    // "Name (type)" of every row in ID order.
    QStringList names() {
        QStringList list;
        // Sorting by ID puts rows stored by an import behind those that were there before, which
        // lets a test see both content and order.
        Recordset rows = Recordset::open(m_db, u"SELECT * FROM Template ORDER BY ID"_qs);
        for (; !rows.isEOF(); rows.moveNext()) {
            list.append(rows.field(u"TemplateName"_qs).toString());
        }
        return list;
    }
};

// The expected file of fillLibrary()'s user templates, spelled out.
QByteArray expectedExport(std::int32_t version) {
    LayoutBytes bytes;
    // The version comes first and then the number of records, here 2, because the standard
    // template does not belong to the export.
    bytes.i32(version).i32(2);
    // The order is name, second name, pinned flag, width, height, use count, type, base-unit flag.
    // The picture that follows has no length of its own; a reader derives its 4 bytes from 2 x 2.
    bytes.text(u"Rib"_qs).text(u"罗纹"_qs).u8(1).u32(2).u32(2).u32(5).i32(1).u8(1);
    // After the picture come the function flag, the function width and, only if the flag is 1,
    // width x height bytes: 3 x 2 = 6.
    bytes.raw("\x01\x02\x03\x04").u8(1).u32(3).raw("\x0A\x0B\x0C\x0D\x0E\x0F");
    bytes.text(u"Moss"_qs).text({}).u8(0).u32(1).u32(1).u32(0).i32(2).u8(0);
    // The flag is 0, so the record ends right after the width of 3.
    bytes.raw("\x09").u8(0).u32(3);
    return bytes.bytes;
}

// Type -1 and a null ID list mean no narrowing. The check inside is an EXPECT because gtest's
// ASSERT macros return without a value and so cannot be used in a function that returns one.
QByteArray exported(TemplateMachine& machine, int type = -1,
                    const std::vector<std::int64_t>* ids = nullptr) {
    ArchiveWriter writer;
    EXPECT_TRUE(machine.TemplateExport(writer, type, ids));
    return writer.data();
}

TEST_F(TemplateStore, ListsTheTypesInIdOrderTranslated) {
    TemplateMachine machine(&m_db, 0);
    // The list starts with an entry of its own to show that results are appended: 1 + 6 types make
    // the 7 expected below.
    std::list<tagTemplateType> types{{99, u"kept"_qs}};
    ASSERT_TRUE(machine.GetTemplateType(types));
    ASSERT_EQ(types.size(), 7U);
    EXPECT_EQ(types.front().strName, u"kept"_qs);
    EXPECT_EQ(std::next(types.begin())->nId, 1);
    EXPECT_EQ(std::next(types.begin())->strName, u"Plain"_qs);

    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"chinese"_qs));
    // The row stays in the table with a null name; it must still be listed, with empty text, and
    // not drop out or end the listing.
    m_db.execute(u"UPDATE TemplateType SET TypeName = NULL WHERE ID = 6"_qs);
    std::list<tagTemplateType> translated;
    ASSERT_TRUE(machine.GetTemplateType(translated));
    EXPECT_EQ(translated.front().strName, u"平针"_qs);
    EXPECT_EQ(translated.back().nId, 6);
    EXPECT_TRUE(translated.back().strName.isEmpty()) << "a type name that is no text";
    CLanguageHelper::StopLanguageManager();

    m_db.execute(u"DELETE FROM TemplateType"_qs);
    // With no types left the call returns false without a message and leaves the 7 entries from
    // before alone.
    EXPECT_FALSE(machine.GetTemplateType(types));
    EXPECT_EQ(types.size(), 7U);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateStore, TheShortListHoldsSeventeenPinnedFirstThenMostUsed) {
    // Makes 40 templates of type 4. Every tenth is pinned, and the use count runs 0, 1, 2, 0, 1, 2
    // and so on.
    for (int i = 0; i < 40; ++i) {
        insert({u"T%1"_qs.arg(i),
                {},
                i % 10 == 0 ? 1 : 0,
                1,
                1,
                i % 3,
                4,
                0,
                0,
                0,
                0,
                QByteArray("\x01"),
                Value::null()});
    }
    // Pinned and with the most uses, but of type 5: it would head the short list if the type were
    // not filtered.
    insert({u"Other"_qs, {}, 1, 1, 1, 9, 5, 0, 0, 0, 0, QByteArray("\x01"), Value::null()});
    TemplateMachine machine(&m_db, 0);

    std::list<tagTemplateInfo> shortList;
    ASSERT_TRUE(machine.GetTemplateName(4, shortList, false));
    QStringList shortNames;
    for (const tagTemplateInfo& info : shortList) {
        shortNames.append(info.strName);
    }
    // Pinned: 0, 10, 20, 30 (uses 0, 1, 2, 0); then uses 2: 2, 5, 8, ... in ID order.
    EXPECT_EQ(shortNames,
              (QStringList{u"T20"_qs, u"T10"_qs, u"T0"_qs, u"T30"_qs, u"T2"_qs, u"T5"_qs, u"T8"_qs,
                           u"T11"_qs, u"T14"_qs, u"T17"_qs, u"T23"_qs, u"T26"_qs, u"T29"_qs,
                           u"T32"_qs, u"T35"_qs, u"T38"_qs, u"T1"_qs}));

    std::list<tagTemplateInfo> all;
    // The full list ignores pins and uses and simply follows the IDs, so it runs from T0 to T39.
    ASSERT_TRUE(machine.GetTemplateName(4, all, true));
    EXPECT_EQ(all.size(), 40U);
    EXPECT_EQ(all.front().strName, u"T0"_qs);
    EXPECT_EQ(all.back().strName, u"T39"_qs);
    // No template has type 7: the call returns false and adds nothing to the list.
    EXPECT_FALSE(machine.GetTemplateName(7, all, true));
    EXPECT_EQ(all.size(), 40U);
}

TEST_F(TemplateStore, ChineseNamesFallBackToTheBaseName) {
    insert({u"Rib"_qs, u"罗纹"_qs, 0, 1, 1, 0, 1, 0, 0, 0, 0, QByteArray("\x01"), Value::null()});
    // Has no second name, so even in Chinese its base name has to appear in place of an empty
    // entry.
    insert({u"Moss"_qs, {}, 0, 1, 1, 0, 1, 0, 0, 0, 0, QByteArray("\x01"), Value::null()});
    TemplateMachine machine(&m_db, 0);
    CLanguageHelper::StartLanguageManager(1);
    for (const auto& [language, first, second] :
         {std::tuple{u"Chinese"_qs, u"罗纹"_qs, u"Moss"_qs},
          std::tuple{u"English"_qs, u"Rib"_qs, u"Moss"_qs}}) {
        SCOPED_TRACE(language.toStdString());
        // The names are chosen at the time of the call, so a language change takes effect on the
        // next listing with the same machine.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        std::list<tagTemplateInfo> list;
        ASSERT_TRUE(machine.GetTemplateName(1, list, true));
        ASSERT_EQ(list.size(), 2U);
        EXPECT_EQ(list.front().strName, first);
        EXPECT_EQ(list.back().strName, second);
    }
    CLanguageHelper::StopLanguageManager();
}

TEST_F(TemplateStore, ExportsTheUserTemplatesInTheLayoutOfTheVersion) {
    fillLibrary();
    // Rows that cannot be written whole are passed over.
    insert({u"Short"_qs, {}, 0, 2, 2, 0, 1, 0, 0, 0, 0, QByteArray("\x01\x02"), Value::null()});
    insert({u"Text"_qs, {}, 0, 1, 1, 0, 1, 0, 0, 0, 0, u"x"_qs, Value::null()});
    TemplateMachine flat(&m_db, 2);
    EXPECT_EQ(exported(flat), expectedExport(0x405));

    SetVelmarParameters(VelmarSingleViewExport, 1);
    // For a machine without further canvases the two layouts differ only in the version number, so
    // the same expected bytes serve for both.
    EXPECT_EQ(exported(flat), expectedExport(0x301));
    // The setting is still on here; machine type 1 has to ignore it.
    TemplateMachine other(&m_db, 1);
    EXPECT_EQ(exported(other), expectedExport(0x405)) << "only the flat machine exports one view";
}

TEST_F(TemplateStore, ExportNarrowsByTypeAndIdsAndWritesNoFunctionBytesItLacks) {
    fillLibrary();
    const std::int64_t lacking =
        insert({u"Lacking"_qs, {}, 0, 1, 1, 0, 3, 0, 0, 1, 2, QByteArray("\x05"), Value::null()});
    TemplateMachine machine(&m_db, 0);

    LayoutBytes lackingOnly;
    lackingOnly.i32(0x405).i32(1).text(u"Lacking"_qs).text({}).u8(0).u32(1).u32(1).u32(0);
    // The function flag is written as 0 although the row says 1. A flag of 1 would make a reader
    // take the next 2 x 1 bytes as function lines. The width of 2 is kept.
    lackingOnly.i32(3).u8(0).raw("\x05").u8(0).u32(2);
    EXPECT_EQ(exported(machine, 3), lackingOnly.bytes);
    const std::vector<std::int64_t> ids{lacking};
    EXPECT_EQ(exported(machine, -1, &ids), lackingOnly.bytes);

    // An empty ID list is not the same as a null one: it selects nothing, while null selects
    // everything. The export still succeeds and writes a valid file with 0 records.
    const std::vector<std::int64_t> none;
    EXPECT_EQ(exported(machine, -1, &none), LayoutBytes{}.i32(0x405).i32(0).bytes);
    // Type and IDs both have to match; the listed template is of type 3, so asking for type 1
    // leaves none.
    EXPECT_EQ(exported(machine, 1, &ids), LayoutBytes{}.i32(0x405).i32(0).bytes);
}

TEST_F(TemplateStore, ImportAppendsOrReplacesTheUserTemplates) {
    fillLibrary();
    TemplateMachine machine(&m_db, 0);
    const QByteArray file = exported(machine);

    ArchiveReader append(file);
    ASSERT_TRUE(machine.TemplateImport(append, false));
    // Appending does not compare names, so importing the same file again gives doubles.
    EXPECT_EQ(names(), (QStringList{u"Rib"_qs, u"Moss"_qs, u"Standard"_qs, u"Rib"_qs, u"Moss"_qs}));
    // A reader is used up by one import, so each import gets a new one over the same bytes.
    ArchiveReader replace(file);
    ASSERT_TRUE(machine.TemplateImport(replace, true));
    // Replacing removes both copies of the user templates and keeps the standard one, which is not
    // in the file and would otherwise be lost.
    EXPECT_EQ(names(), (QStringList{u"Standard"_qs, u"Rib"_qs, u"Moss"_qs}));
    EXPECT_EQ(exported(machine), file) << "every field came back as it was written";

    ArchiveReader empty(LayoutBytes{}.i32(0x405).i32(0).bytes);
    // Replacing with a file of 0 records is valid and amounts to removing the user templates.
    ASSERT_TRUE(machine.TemplateImport(empty, true));
    EXPECT_EQ(names(), QStringList{u"Standard"_qs});
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(TemplateStore, AnOldFileGetsNoSecondNameAndNoFunctionLines) {
    LayoutBytes v200;
    // This layout has a single name and no function fields, and 80 further bytes stand between the
    // base-unit byte and the picture. An import that did not step over them would store zeros as
    // the picture in place of 4 and 5.
    v200.i32(0x200).i32(1).text(u"Old"_qs).u8(0).u32(1).u32(2).u32(3).i32(2).u8(1).zeros(80);
    v200.raw("\x04\x05");
    TemplateMachine machine(&m_db, 0);
    ArchiveReader reader(v200.bytes);
    ASSERT_TRUE(machine.TemplateImport(reader, false));
    Recordset row = Recordset::open(m_db, u"SELECT * FROM Template"_qs);
    ASSERT_EQ(row.recordCount(), 1);
    // The absent second name is stored as empty text and not as null, while the absent function
    // data further down is stored as null.
    EXPECT_EQ(row.field(u"TemplateNameChn"_qs), Value(QString()));
    EXPECT_EQ(row.field(u"UseTimes"_qs), Value(3));
    EXPECT_EQ(row.field(u"IsBaseUnit"_qs), Value(1));
    EXPECT_EQ(row.field(u"IsStandard"_qs), Value(0));
    EXPECT_EQ(row.field(u"IsFunc"_qs), Value(0));
    EXPECT_EQ(row.field(u"FuncWidth"_qs), Value(0));
    EXPECT_TRUE(row.field(u"FuncData"_qs).isNull());
    EXPECT_EQ(row.field(u"ImageData"_qs), Value(QByteArray("\x04\x05")));
}

TEST_F(TemplateStore, AFileThatFailsAnywhereChangesNothing) {
    fillLibrary();
    TemplateMachine machine(&m_db, 0);
    const QByteArray file = exported(machine);
    const QStringList before = names();

    // One above the highest version used here. It is refused with a message before the user
    // templates are removed, although replacing was asked for.
    ArchiveReader newer(LayoutBytes{}.i32(0x406).i32(0).bytes);
    EXPECT_FALSE(machine.TemplateImport(newer, true));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"version not match."_qs);
    EXPECT_EQ(names(), before);
    // Empties the list of messages so that the later checks count only their own.
    vektest::presenter().clear();

    // Cuts the last byte of the second record's function width. The first record is still whole,
    // so this also shows that nothing is stored before the entire file has been read.
    ArchiveReader cut(file.first(file.size() - 1));
    EXPECT_FALSE(machine.TemplateImport(cut, true)) << "the second record ends early";
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // Read whole, but the machine's further canvas has no column to go in:
    // the store fails after the user templates were removed and the first
    // record was stored.
    ArchiveWriter withViews;
    TemplateRecord record;
    record.name = u"Viewed"_qs;
    record.width = 1;
    record.height = 1;
    record.image = "\x01";
    record.views.push_back({u"YarnData"_qs, QByteArray("\x02")});
    const TemplateRecord records[] = {record, record};
    stitchbed::writeTemplateFile(withViews, 0x405, records);
    // The test table has no YarnData column here, unlike in the test of further canvases, so the
    // insert of a record with that view is refused by the database.
    TemplateMachine viewed(&m_db, 0, u"YarnData"_qs);
    ArchiveReader failing(withViews.data());
    EXPECT_FALSE(viewed.TemplateImport(failing, true));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1U) << "the database's own words";
    // Unchanged names mean that the removal of the old user templates was undone together with the
    // rest: a replacing import takes effect completely or not at all.
    EXPECT_EQ(names(), before);
}

TEST_F(TemplateStore, FurtherCanvasesTravelBehindTheirPresenceByte) {
    m_db.execute(u"ALTER TABLE Template ADD COLUMN YarnData BLOB"_qs);
    const auto withYarn = [this](const QString& name, const Value& yarn) {
        // The picture is 2 x 1, so a yarn canvas needs 2 bytes. The column is set afterwards
        // because insert does not know it.
        const std::int64_t id =
            insert({name, {}, 0, 2, 1, 0, 1, 0, 0, 0, 0, QByteArray("\x01\x02"), Value::null()});
        m_db.execute(u"UPDATE Template SET YarnData = ? WHERE ID = ?"_qs, {yarn, id});
    };
    withYarn(u"Yarn"_qs, QByteArray("\x07\x08"));
    withYarn(u"None"_qs, Value::null());
    withYarn(u"Short"_qs, QByteArray("\x07"));
    TemplateMachine machine(&m_db, 0, u"YarnData"_qs);

    // The return type is spelled out as a reference. A deduced one would be a copy, and the
    // presence byte chained to the call would be lost.
    const auto record = [](LayoutBytes& bytes, const QString& name) -> LayoutBytes& {
        return bytes.text(name)
            .text({})
            .u8(0)
            .u32(2)
            .u32(1)
            .u32(0)
            .i32(1)
            .u8(0)
            .raw("\x01\x02")
            .u8(0)
            .u32(0);
    };
    LayoutBytes expected;
    expected.i32(0x405).i32(3);
    // The presence byte is 1 with the cells behind it, or 0 with nothing behind it. Short stores 1
    // of 2 bytes and is therefore written as absent, not as a cut canvas.
    record(expected, u"Yarn"_qs).u8(1).raw("\x07\x08");
    record(expected, u"None"_qs).u8(0);
    record(expected, u"Short"_qs).u8(0);
    const QByteArray file = exported(machine);
    EXPECT_EQ(file, expected.bytes);

    ArchiveReader reader(file);
    ASSERT_TRUE(machine.TemplateImport(reader, true));
    Recordset rows = Recordset::open(m_db, u"SELECT YarnData FROM Template ORDER BY ID"_qs);
    std::vector<Value> yarn;
    for (; !rows.isEOF(); rows.moveNext()) {
        yarn.push_back(rows.field(0));
    }
    // The third value was a short blob before the export and comes back as null, since only its
    // absence was written.
    EXPECT_EQ(yarn, (std::vector<Value>{QByteArray("\x07\x08"), Value::null(), Value::null()}));
}

TEST_F(TemplateStore, DeletingRewritesTheDefaultFileInTheUserFolder) {
    fillLibrary();
    TemplateMachine machine(&m_db, 0);
    const QString defaultFile = platform::userDataFolder() + u"DEFAULT_V.TPL"_qs;

    // Removes Rib, the first row. The default file must then hold what an export of the remaining
    // user templates gives, which is Moss alone.
    ASSERT_TRUE(machine.TemplateDelete(1));
    EXPECT_EQ(names(), (QStringList{u"Moss"_qs, u"Standard"_qs}));
    const QByteArray afterDelete = vektest::readFile(defaultFile);
    EXPECT_EQ(afterDelete, exported(machine));

    // The file is removed first, so its return proves that deleting an unknown ID also succeeds
    // and writes the file.
    QFile::remove(defaultFile);
    EXPECT_TRUE(machine.TemplateDelete(77)) << "no such row";
    EXPECT_EQ(vektest::readFile(defaultFile), afterDelete);

    // Once a temp path is set, the default file goes there and no longer to the user folder. The
    // path has no slash at its end.
    const QString tempFolder = vektest::scratchFolder() + u"temp"_qs;
    ASSERT_TRUE(QDir().mkpath(tempFolder));
    SetMainStringParameters(MainTempPath, tempFolder);
    EXPECT_TRUE(machine.TemplateDelete(3)) << "standard templates are deleted too";
    // The bytes equal those from before because a standard template is not exported, so deleting
    // one does not alter the file.
    EXPECT_EQ(vektest::readFile(tempFolder + u"/DEFAULT_V.TPL"_qs), afterDelete)
        << "the missing slash is added";
}

TEST_F(TemplateStore, EachMachineTypeHasItsDefaultFile) {
    const std::pair<int, QString> cases[] = {{0, u"DEFAULT_V.TPL"_qs}, {1, u"DEFAULT_U.TPL"_qs},
                                             {2, u"DEFAULT_V.TPL"_qs}, {3, u"DEFAULT_S.TPL"_qs},
                                             {4, u"DEFAULT_G.TPL"_qs}, {5, u"DEFAULT_V.TPL"_qs}};
    for (const auto& [type, name] : cases) {
        TemplateMachine machine(&m_db, type);
        QString file;
        // Returns the bare file name through its argument; the folder is put in front of it
        // elsewhere, as the deletion test shows.
        machine.GetDefaultTplFile(file);
        EXPECT_EQ(file, name) << type;
    }
}

TEST_F(TemplateStore, TheCommandsAskForTheFileAndKeepItsFolder) {
    fillLibrary();
    TemplateMachine machine(&m_db, 0);
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"out.TPL"_qs;

    // Scripts the answer of the next file dialog, so it has to come before the command that opens
    // the dialog.
    vektest::presenter().scriptFile(path);
    ASSERT_TRUE(machine.TemplateExport(-1, nullptr));
    const platform::FileRequest& request = vektest::presenter().fileRequests().back();
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.filter, u"Template Files (*.TPL)"_qs);
    EXPECT_EQ(request.defaultSuffix, u"TPL"_qs);
    EXPECT_EQ(vektest::readFile(path), expectedExport(0x405));
    QString kept;
    GetMainStringParameters(MainTemplatePath, kept);
    // The folder of the chosen file is kept in the settings, and the import below starts its
    // dialog there.
    EXPECT_EQ(kept, folder);

    vektest::presenter().scriptFile(path);
    ASSERT_TRUE(machine.TemplateImport(true));
    EXPECT_EQ(vektest::presenter().fileRequests().back().kind, platform::FileDialogKind::Open);
    EXPECT_EQ(vektest::presenter().fileRequests().back().folder, folder);
    // An import that replaces also rewrites the default file. It holds the original two user
    // templates again, since they were removed and read back from the export.
    EXPECT_EQ(vektest::readFile(platform::userDataFolder() + u"DEFAULT_V.TPL"_qs),
              expectedExport(0x405));

    // An empty answer stands for a cancelled dialog: the command returns false and shows no
    // message.
    vektest::presenter().scriptFile({});
    EXPECT_FALSE(machine.TemplateImport(false));
    vektest::presenter().scriptFile({});
    EXPECT_FALSE(machine.TemplateExport(-1, nullptr));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    vektest::presenter().scriptFile(folder + u"missing.TPL"_qs);
    EXPECT_FALSE(machine.TemplateImport(false));
    vektest::presenter().scriptFile(folder + u"no/such/folder/out.TPL"_qs);
    EXPECT_FALSE(machine.TemplateExport(-1, nullptr));
    ASSERT_EQ(vektest::presenter().boxes().size(), 2U);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"can not open file"_qs);
    EXPECT_TRUE(tellsFileNotCreated(vektest::presenter().boxes()[1].text,
                                    folder + u"no/such/folder/out.TPL"_qs));
    // Neither failed command changed the library, which still has two user templates and one
    // standard one.
    EXPECT_EQ(names().size(), 3U);
}

TEST_F(TemplateStore, TheImportCommandOpensOnlyARegularFileNoLargerThanAnyTemplateFile) {
    fillLibrary();
    TemplateMachine machine(&m_db, 0);
    const QString tooLarge = vektest::scratchFolder() + u"large.TPL"_qs;
    // The content starts as a valid file of 0 records. If it were opened, the replacing import
    // would remove Rib and Moss, and the final count of 3 would not hold.
    vektest::writeFile(tooLarge, LayoutBytes{}.i32(0x405).i32(0).bytes);
    // Sparse: the padding behind the empty file takes no room on the disk.
    ASSERT_TRUE(QFile::resize(tooLarge, stitchbed::kMaxTemplateFileBytes + 1));
    // The second path exists and can be opened, but it is a device and not a regular file, so a
    // test for existence alone would let it through.
    for (const QString& path : {tooLarge, u"/dev/null"_qs}) {
        SCOPED_TRACE(path.toStdString());
        vektest::presenter().clear();
        vektest::presenter().scriptFile(path);
        EXPECT_FALSE(machine.TemplateImport(true));
        ASSERT_EQ(vektest::presenter().boxes().size(), 1U);
        EXPECT_EQ(vektest::presenter().boxes()[0].text, u"can not open file"_qs);
    }
    EXPECT_EQ(names().size(), 3U);
}

TEST_F(TemplateStore, WithoutAConnectionEveryOperationFailsWithAMessage) {
    TemplateMachine machine(nullptr, 0);
    std::list<tagTemplateType> types;
    std::list<tagTemplateInfo> templates;
    ArchiveWriter writer;
    ArchiveReader reader(LayoutBytes{}.i32(0x405).i32(0).bytes);
    EXPECT_FALSE(machine.GetTemplateType(types));
    EXPECT_FALSE(machine.GetTemplateName(1, templates, true));
    EXPECT_FALSE(machine.TemplateExport(writer, -1, nullptr));
    EXPECT_FALSE(machine.TemplateImport(reader, false));
    EXPECT_FALSE(machine.TemplateDelete(1));
    // One message for each of the five calls above. The count is taken before TemplateStandard
    // runs, so this test settles only its result and its empty list, not whether it shows a
    // message.
    EXPECT_EQ(vektest::presenter().boxes().size(), 5U);
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    EXPECT_FALSE(machine.TemplateStandard(bitmaps, nullptr));
    EXPECT_TRUE(bitmaps.empty());
}

}  // namespace
