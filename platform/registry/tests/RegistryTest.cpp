/*
 * Exercises the registry store through its public calls, checking both what an open store answers
 * and what its file holds. The basic path is to change a store in a scratch folder and then open
 * the same file with a second Registry, whose answers must come from the file. Later tests disturb
 * that path with damaged content, writes that cannot succeed, a second open store and other
 * processes, and check that neither old content nor another's changes are lost. The journal is
 * read where a failure must leave a trace.
 */
#include "platform/journal/Journal.h"
#include "platform/registry/Registry.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using platform::ReadStatus;
using platform::Registry;
using platform::RegistryLoad;
using platform::RegistryValue;

// Three levels deep, so a first write here also has to make the two keys above it.
const QString kSettings = u"Software\\Morvalt VEK\\Settings"_qs;

using vektest::readFile;
using vektest::writeFile;

// Gives only a path and makes no file, so the first store opened on it reports NoFile.
QString freshStore() {
    return vektest::scratchFolder() + u"registry.json"_qs;
}

// Goes depth first and adds a key's line before those of its subkeys, so the text follows the
// order in which the store lists names. The root gets no line, and values of its own would not
// appear. Fixtures listed this way should hold DWORDs only, as each value is read with readDword.
void listKeys(const Registry& registry, const QString& key, QStringList& lines) {
    QStringList values;
    for (const QString& name : registry.valueNames(key)) {
        values.append(name + u'=' + QString::number(registry.readDword(key, name).value));
    }
    if (!key.isEmpty()) {
        // trimmed() takes off the space left when a key has no values: "Other: " becomes "Other:",
        // the form one expected text below has.
        lines.append((key + u": "_qs + values.join(u' ')).trimmed());
    }
    for (const QString& subkey : registry.subkeyNames(key)) {
        listKeys(registry, key.isEmpty() ? subkey : key + u'\\' + subkey, lines);
    }
}

// Every key below the root with its DWORD values: "Main: A=1 B=2; Main\Sub: C=3".
std::string listing(const Registry& registry) {
    QStringList lines;
    listKeys(registry, QString(), lines);
    return lines.join(u"; "_qs).toStdString();
}

TEST(Registry, EveryTypeSurvivesAFreshStoreExactly) {
    QByteArray allBytes;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    // The run starts with a zero byte, which would cut the value short in code that takes it for a
    // C string.
    for (int byte = 0; byte < 256; ++byte) {
        allBytes.append(static_cast<char>(byte));
    }
    // Covers the edges of each type: the smallest and largest DWORD, empty values, and a text with
    // quotes, a backslash, a line break and a character beyond 16 bits, which JSON must carry
    // intact. The last entry has an empty name, which is as valid as the others.
    const std::vector<std::pair<QString, RegistryValue>> values = {
        {u"Zero"_qs, std::uint32_t{0}},
        {u"Largest"_qs, std::uint32_t{4294967295u}},
        {u"Text"_qs, u"Grüße, 针织 \U0001F9F6 \"quoted\\\"\n"_qs},
        {u"Empty text"_qs, QString()},
        {u"Bytes"_qs, allBytes},
        {u"No bytes"_qs, QByteArray()},
        {QString(), u"the key's default value"_qs},
    };
    const QString path = freshStore();
    {
        // Ends with the block, so the second store has only the file to read from.
        Registry registry(path);
        EXPECT_EQ(registry.loadReport().outcome, RegistryLoad::Outcome::NoFile);
        for (const auto& [name, value] : values) {
            ASSERT_TRUE(registry.writeValue(kSettings, name, value));
        }
    }
    Registry reopened(path);
    EXPECT_EQ(reopened.loadReport().outcome, RegistryLoad::Outcome::Loaded);
    for (const auto& [name, value] : values) {
        EXPECT_EQ(reopened.readValue(kSettings, name), value) << name.toStdString();
    }
    // The largest DWORD does not fit a signed 32-bit integer. The fallback 7 would show that the
    // read had failed.
    EXPECT_EQ(reopened.readDword(kSettings, u"Largest"_qs).valueOr(7), 4294967295u);
    // An empty text is still a value: the status, not the content, tells it from a missing one.
    EXPECT_EQ(reopened.readString(kSettings, u"Empty text"_qs).status, ReadStatus::Found);
}

TEST(Registry, ReadsTellAMissingValueFromOneOfAnotherType) {
    Registry registry(freshStore());
    ASSERT_TRUE(registry.writeValue(kSettings, u"Skin"_qs, u"Office"_qs));

    // The value exists but is a text, so the caller gets WrongType and its own fallback, here 3,
    // not a converted number.
    const auto wrongType = registry.readDword(kSettings, u"Skin"_qs);
    EXPECT_EQ(wrongType.status, ReadStatus::WrongType);
    EXPECT_EQ(wrongType.valueOr(3), 3u);
    EXPECT_EQ(registry.readDword(kSettings, u"Absent"_qs).status, ReadStatus::Missing);
    // A missing key gives the same status as a missing value in an existing key.
    EXPECT_EQ(registry.readBinary(u"No\\Such\\Key"_qs, u"Skin"_qs).status, ReadStatus::Missing);
    EXPECT_EQ(registry.readString(kSettings, u"Skin"_qs).valueOr(u"x"_qs), u"Office"_qs);
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    const QString path = freshStore();
    {
        Registry registry(path);
        // Three spellings of one path. The first fixes how "Settings", "Draw" and "PenWidth" are
        // written. The second must find the same value and change it from 1 to 2. The third has a
        // leading, a doubled and a trailing backslash, which must drop out before the key is
        // looked up.
        ASSERT_TRUE(registry.writeValue(kSettings + u"\\Draw"_qs, u"PenWidth"_qs, 1u));
        ASSERT_TRUE(
            registry.writeValue(u"SOFTWARE\\morvalt vek\\settings\\DRAW"_qs, u"PENWIDTH"_qs, 2u));
        ASSERT_TRUE(
            registry.writeValue(u"\\software\\\\MORVALT VEK\\Settings\\Move\\"_qs, u"Step"_qs, 3u));
    }
    Registry registry(path);
    // Asked after reopening, so the first spelling must have reached the file and not just memory.
    EXPECT_EQ(registry.subkeyNames(u"software"_qs), QStringList{u"Morvalt VEK"_qs});
    EXPECT_EQ(registry.subkeyNames(kSettings), (QStringList{u"Draw"_qs, u"Move"_qs}));
    EXPECT_EQ(registry.valueNames(kSettings + u"\\draw"_qs), QStringList{u"PenWidth"_qs});
    EXPECT_EQ(registry.readDword(kSettings + u"\\Draw"_qs, u"penwidth"_qs).value, 2u);
    EXPECT_EQ(registry.readDword(kSettings + u"\\Move"_qs, u"Step"_qs).value, 3u);
}

TEST(Registry, ListsDirectSubkeysAndValuesInOrderWithoutCase) {
    Registry registry(freshStore());
    platform::RegistryChanges changes;
    // The names arrive unsorted and in mixed case; by character code "C" would come before "b".
    // "velmar" is created only as the parent of "Deep", and "Draw Extra" begins like "Draw"
    // without being below it.
    changes.writeValue(kSettings, u"b"_qs, 1u)
        .writeValue(kSettings, u"A"_qs, 1u)
        .writeValue(kSettings, u"C"_qs, 1u)
        .writeValue(kSettings + u"\\velmar\\Deep"_qs, u"x"_qs, 1u)
        .createKey(kSettings + u"\\Draw"_qs)
        .createKey(kSettings + u"\\Draw Extra"_qs);
    ASSERT_TRUE(registry.apply(changes));

    EXPECT_EQ(registry.valueNames(kSettings), (QStringList{u"A"_qs, u"b"_qs, u"C"_qs}));
    EXPECT_EQ(registry.subkeyNames(kSettings),
              (QStringList{u"Draw"_qs, u"Draw Extra"_qs, u"velmar"_qs}));
    EXPECT_EQ(registry.subkeyNames(u""_qs), QStringList{u"Software"_qs});
    EXPECT_TRUE(registry.keyExists(kSettings + u"\\Draw"_qs));
    EXPECT_TRUE(registry.keyExists(kSettings + u"\\Velmar"_qs));
    EXPECT_TRUE(registry.valueNames(kSettings + u"\\Draw"_qs).isEmpty());
    // An absent key lists no subkeys, just as an empty one does, so keyExists is what tells them
    // apart.
    EXPECT_FALSE(registry.keyExists(kSettings + u"\\Hint"_qs));
    EXPECT_TRUE(registry.subkeyNames(kSettings + u"\\Hint"_qs).isEmpty());
}

TEST(Registry, DeletesValuesKeysAndSubtreesAndTheDeletionsPersist) {
    const QString path = freshStore();
    const QString draw = kSettings + u"\\Draw"_qs;
    {
        Registry registry(path);
        platform::RegistryChanges changes;
        // "DrawMore" and "Draw More" begin like "Draw" but are its siblings, so deleting "Draw"
        // must leave both. "Draw More" even sorts between "Draw" and "Draw\Empty".
        changes.writeValue(draw, u"PenWidth"_qs, 1u)
            .writeValue(draw, u"PenColor"_qs, 2u)
            .writeValue(draw + u"\\Shapes"_qs, u"Last"_qs, 3u)
            .writeValue(kSettings + u"\\DrawMore"_qs, u"Kept"_qs, 4u)
            .writeValue(kSettings + u"\\Draw More"_qs, u"Kept"_qs, 5u)
            .createKey(kSettings + u"\\Draw\\Empty"_qs);
        ASSERT_TRUE(registry.apply(changes));
        ASSERT_TRUE(registry.deleteValue(draw, u"PENCOLOR"_qs));
        EXPECT_EQ(registry.valueNames(draw), QStringList{u"PenWidth"_qs});

        ASSERT_TRUE(registry.deleteKey(u"software\\morvalt vek\\settings\\draw"_qs));
        EXPECT_FALSE(registry.keyExists(draw));
        EXPECT_FALSE(registry.keyExists(draw + u"\\Shapes"_qs));
        // Deleting what is already gone counts as success, so callers need not check first.
        EXPECT_TRUE(registry.deleteValue(draw, u"PenWidth"_qs));
        EXPECT_TRUE(registry.deleteKey(draw));
    }
    Registry registry(path);
    EXPECT_FALSE(registry.keyExists(draw));
    EXPECT_EQ(registry.subkeyNames(kSettings), (QStringList{u"Draw More"_qs, u"DrawMore"_qs}));
    EXPECT_EQ(registry.readDword(kSettings + u"\\DrawMore"_qs, u"Kept"_qs).value, 4u);

    // The root can be emptied but not removed, so it still exists afterwards.
    ASSERT_TRUE(registry.deleteKey(u""_qs));
    EXPECT_TRUE(registry.subkeyNames(u""_qs).isEmpty());
    EXPECT_TRUE(registry.keyExists(u""_qs));
}

TEST(Registry, EmptyKeysPersistAndChangingNothingWritesNoFile) {
    const QString path = freshStore();
    {
        Registry registry(path);
        // Both deletions find nothing to remove; they succeed without creating the file.
        EXPECT_TRUE(registry.deleteValue(kSettings, u"Absent"_qs));
        EXPECT_TRUE(registry.deleteKey(kSettings));
        EXPECT_FALSE(QFile::exists(path));
        // No other entry implies a key without values or subkeys, so it must be written out itself
        // to survive.
        ASSERT_TRUE(registry.createKey(u"Machine"_qs));
    }
    EXPECT_TRUE(Registry(path).keyExists(u"machine"_qs));
}

TEST(Registry, ADamagedFileIsKeptAsideReportedOnceAndNeverOverwritten) {
    const QString path = freshStore();
    const QByteArray header = R"({"format": "Morvalt VEK registry", "version": 1, "keys": )";
    // One flaw is enough to refuse the whole file. The numbers lie just outside a DWORD:
    // 4294967296 is one more than the largest, -1 is below zero and 1.5 is not whole. Other
    // entries give one value two types, repeat a name in another case, end a key path with a
    // backslash (doubled, as JSON escapes it) or put a number where a key's values belong.
    const std::vector<QByteArray> damaged = {
        "{\"format\": \"Morvalt VEK registry\", \"vers",
        "",
        R"({"format": "something else", "version": 1, "keys": {}})",
        R"({"format": "Morvalt VEK registry", "version": 2, "keys": {}})",
        header + R"({"Settings": {"Big": {"dword": 4294967296}}}})",
        header + R"({"Settings": {"Negative": {"dword": -1}}}})",
        header + R"({"Settings": {"Half": {"dword": 1.5}}}})",
        header + R"({"Settings": {"Bytes": {"binary": "not base64!"}}}})",
        header + R"({"Settings": {"Twice": {"dword": 1, "string": "a"}}}})",
        header + R"({"Settings": {"Name": {"dword": 1}, "NAME": {"dword": 2}}}})",
        header + R"({"Settings": {}, "SETTINGS": {}}})",
        header + R"({"Settings\\": {}}})",
        header + R"({"Settings": 5}})",
    };
    std::vector<std::pair<QString, QByteArray>> kept;
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // From the second round on, this replaces the sound file that the round before left at the
        // same path.
        writeFile(path, bytes);

        Registry registry(path);
        const RegistryLoad& report = registry.loadReport();
        EXPECT_EQ(report.outcome, RegistryLoad::Outcome::Damaged);
        EXPECT_FALSE(report.problem.isEmpty());
        EXPECT_TRUE(registry.subkeyNames(u""_qs).isEmpty());
        // Opening alone takes the damaged file away from the path, before anything is written.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(report.damagedCopy.startsWith(path + u".damaged-"_qs));
        kept.emplace_back(report.damagedCopy, bytes);

        ASSERT_TRUE(registry.writeValue(kSettings, u"Fresh"_qs, 1u));
        // This opening finds only the new file, so the damage is reported a single time.
        EXPECT_EQ(Registry(path).loadReport().outcome, RegistryLoad::Outcome::Loaded);
    }
    // Compared after the last round, so a copy that a later round had overwritten would be
    // noticed.
    for (const auto& [copy, bytes] : kept) {
        EXPECT_EQ(readFile(copy), bytes) << copy.toStdString();
    }
    EXPECT_TRUE(readFile(platform::journalFilePath()).contains("is damaged"));
}

TEST(Registry, AWriteThatCannotReachTheFolderFailsAndStoresNothing) {
    // A plain file stands where the folder should be, so nothing can be created below it, whatever
    // rights the user has.
    const QString notAFolder = vektest::scratchFolder() + u"plain file"_qs;
    writeFile(notAFolder, "not a folder");
    Registry registry(notAFolder + u"/registry.json"_qs);

    platform::RegistryChanges changes;
    changes.writeValue(kSettings, u"A"_qs, 1u).writeValue(kSettings, u"B"_qs, 2u);
    EXPECT_FALSE(registry.apply(changes));
    EXPECT_FALSE(registry.writeValue(kSettings, u"C"_qs, 3u));
    // The failed changes must not linger in memory either: the key they would have made is absent.
    EXPECT_FALSE(registry.keyExists(kSettings));
    EXPECT_TRUE(
        readFile(platform::journalFilePath()).contains("cannot write " + notAFolder.toUtf8()));
}

TEST(Registry, AFailedWriteLeavesTheOldFileAndTheStoreAsTheyWere) {
    const QString path = freshStore();
    Registry registry(path);
    ASSERT_TRUE(registry.writeValue(kSettings, u"Kept"_qs, 1u));
    const QByteArray before = readFile(path);

    bool written = true;
    {
        // While this object lives, a file may grow no larger than the present one, and 200 more
        // characters cannot fit. The block ends before the checks; the write of "Next" further
        // down needs the limit gone, since it makes the file longer.
        const vektest::FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        written = registry.writeValue(kSettings, u"Lost"_qs, QString(200, u'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(registry.readString(kSettings, u"Lost"_qs).status, ReadStatus::Missing);
    // No visible partial or temporary file may stay behind beside the store.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{u"registry.json"_qs});

    ASSERT_TRUE(registry.writeValue(kSettings, u"Next"_qs, 2u));
    Registry reopened(path);
    // "Lost" must not slip into the file with the next write that succeeds.
    EXPECT_EQ(reopened.valueNames(kSettings), (QStringList{u"Kept"_qs, u"Next"_qs}));
}

TEST(Registry, TheDefaultFileLivesInTheConfigurationFolder) {
    // The variable belongs to the whole process, so it is put back below. The checks in between
    // are EXPECT and not ASSERT, because a failing ASSERT returns at once and would leave later
    // tests with the changed folder.
    const QByteArray saved = qgetenv("VEK_CONFIG_DIR");
    const QString folder = vektest::scratchFolder() + u"elsewhere"_qs;
    qputenv("VEK_CONFIG_DIR", QFile::encodeName(folder));
    {
        Registry registry;
        EXPECT_EQ(registry.filePath(), folder + u"/registry.json"_qs);
        // The test does not make the folder itself, so the write has to.
        EXPECT_TRUE(registry.writeValue(u"Machine"_qs, u"Name"_qs, u"Velmar"_qs));
    }
    qputenv("VEK_CONFIG_DIR", saved);
    EXPECT_EQ(Registry(folder + u"/registry.json"_qs).readString(u"Machine"_qs, u"Name"_qs).value,
              u"Velmar"_qs);
}

// Two programs have the same file open; the other one changes it before this
// one's next change.
TEST(Registry, ChangesOfTwoStoresOnOneFileMergeAndReadsSeeTheOthers) {
    using Change = std::function<bool(Registry&)>;
    // other runs first and own second, each on a store of its own; expected is the listing of the
    // file after both.
    struct Interleaving {
        const char* name;
        Change other;
        Change own;
        std::string expected;
    };
    // The cases start from Kept=1 and Shared=1 in Main and Deep=3 in Main\Sub. In the first, one
    // store adds FromOther=5 and the other FromOwn=6; both must appear, which fails if a store
    // writes out its earlier picture of the tree. In the last, Shared goes from 1 to 2 and back to
    // 1: the later write wins although it repeats the starting value.
    const std::vector<Interleaving> cases = {
        {.name = "writes of different values",
         .other = [](Registry& r) { return r.writeValue(u"Main"_qs, u"FromOther"_qs, 5u); },
         .own = [](Registry& r) { return r.writeValue(u"Main"_qs, u"FromOwn"_qs, 6u); },
         .expected = "Main: FromOther=5 FromOwn=6 Kept=1 Shared=1; Main\\Sub: Deep=3"},
        {.name = "a value the other deleted stays deleted",
         .other = [](Registry& r) { return r.deleteValue(u"Main"_qs, u"Shared"_qs); },
         .own = [](Registry& r) { return r.writeValue(u"Main"_qs, u"FromOwn"_qs, 6u); },
         .expected = "Main: FromOwn=6 Kept=1; Main\\Sub: Deep=3"},
        {.name = "a key the other deleted stays deleted",
         .other = [](Registry& r) { return r.deleteKey(u"Main\\Sub"_qs); },
         .own = [](Registry& r) { return r.writeValue(u"Main"_qs, u"FromOwn"_qs, 6u); },
         .expected = "Main: FromOwn=6 Kept=1 Shared=1"},
        {.name = "a value deleted here keeps the other's new value",
         .other = [](Registry& r) { return r.writeValue(u"Main"_qs, u"FromOther"_qs, 5u); },
         .own = [](Registry& r) { return r.deleteValue(u"Main"_qs, u"Shared"_qs); },
         .expected = "Main: FromOther=5 Kept=1; Main\\Sub: Deep=3"},
        {.name = "a key deleted here keeps the other's new key",
         .other = [](Registry& r) { return r.createKey(u"Other"_qs); },
         .own = [](Registry& r) { return r.deleteKey(u"Main\\Sub"_qs); },
         .expected = "Main: Kept=1 Shared=1; Other:"},
        {.name = "the value this store saw last is written over the other's",
         .other = [](Registry& r) { return r.writeValue(u"Main"_qs, u"Shared"_qs, 2u); },
         .own = [](Registry& r) { return r.writeValue(u"Main"_qs, u"Shared"_qs, 1u); },
         .expected = "Main: Kept=1 Shared=1; Main\\Sub: Deep=3"},
    };
    for (const Interleaving& interleaving : cases) {
        SCOPED_TRACE(interleaving.name);
        const QString path = freshStore();
        {
            platform::RegistryChanges fixture;
            fixture.writeValue(u"Main"_qs, u"Kept"_qs, 1u)
                .writeValue(u"Main"_qs, u"Shared"_qs, 1u)
                .writeValue(u"Main\\Sub"_qs, u"Deep"_qs, 3u);
            // The temporary store is gone after this statement, so the two stores below open a
            // finished file.
            ASSERT_TRUE(Registry(path).apply(fixture));
        }
        Registry own(path);
        Registry other(path);
        // Besides checking the fixture, this makes own read the old state before the other store
        // changes the file.
        ASSERT_EQ(listing(own), "Main: Kept=1 Shared=1; Main\\Sub: Deep=3");

        ASSERT_TRUE(interleaving.other(other));
        // own must see the other's change before making one itself; the newly opened store shows
        // what the file holds.
        EXPECT_EQ(listing(own), listing(Registry(path)));
        ASSERT_TRUE(interleaving.own(own));
        EXPECT_EQ(listing(Registry(path)), interleaving.expected);
        EXPECT_EQ(listing(other), interleaving.expected);
    }
}

TEST(Registry, TwoProcessesWritingAtOnceKeepEachOthersChanges) {
    // Each writer stores 0 to 29 and then deletes the even numbers, which leaves 15 odd ones per
    // prefix. With a count below 30 there would be no B29 for the check further down.
    constexpr int kCount = 30;
    const QString path = freshStore();
    Registry editor(path);  // open before the others start, as a running editor
    ASSERT_TRUE(editor.writeValue(kSettings, u"Editor"_qs, u"before"_qs));

    std::array<QProcess, 2> writers;
    const std::array<QString, 2> prefixes = {u"A"_qs, u"B"_qs};
    // Both are started before either is waited for, so that their writes can overlap.
    for (std::size_t index = 0; index < writers.size(); ++index) {
        writers[index].start(QStringLiteral(VEK_TEST_REGISTRY_WRITER),
                             {path, kSettings, prefixes[index], QString::number(kCount)});
    }
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(60'000));
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }
    // This store was opened before the writers ran, so 29 can only come from reading the file
    // again.
    EXPECT_EQ(editor.readDword(kSettings, u"B29"_qs).value, 29u);
    // A write from the store opened first must keep the writers' values, which the full list of
    // names below checks.
    ASSERT_TRUE(editor.writeValue(kSettings, u"Editor"_qs, u"after"_qs));

    QStringList expected{u"Editor"_qs};
    for (const QString& prefix : prefixes) {
        for (int number = 1; number < kCount; number += 2) {
            expected.append(prefix + QString::number(number));
        }
    }
    // Names come back in text order, with A11 before A3, so the expected ones are sorted the same
    // way.
    expected.sort(Qt::CaseInsensitive);
    Registry reopened(path);
    EXPECT_EQ(reopened.valueNames(kSettings).join(u' ').toStdString(),
              expected.join(u' ').toStdString());
    EXPECT_EQ(reopened.readDword(kSettings, u"A7"_qs).value, 7u);
    EXPECT_EQ(reopened.readString(kSettings, u"Editor"_qs).value, u"after"_qs);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{u"registry.json"_qs});
}

TEST(Registry, AFileDamagedSinceItWasReadIsKeptAsideByTheNextWrite) {
    const QString path = freshStore();
    Registry registry(path);
    ASSERT_TRUE(registry.writeValue(kSettings, u"Old"_qs, 1u));
    writeFile(path, "{ edited by hand");

    // Reads go by the file as it now is, so "Old" is missing although this very store wrote it.
    // Reading leaves the damaged bytes in place; only the write that follows sets them aside.
    EXPECT_EQ(registry.readDword(kSettings, u"Old"_qs).status, ReadStatus::Missing);
    EXPECT_EQ(readFile(path), "{ edited by hand");
    ASSERT_TRUE(registry.writeValue(kSettings, u"New"_qs, 2u));
    // "Old" does not return from memory: the new file holds just what was written after the
    // damage.
    EXPECT_EQ(Registry(path).valueNames(kSettings), QStringList{u"New"_qs});
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList copies = folder.entryList({u"registry.json.damaged-*"_qs}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(folder.filePath(copies[0])), "{ edited by hand");
}

}  // namespace
