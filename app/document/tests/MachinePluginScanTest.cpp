/*
 * Checks how the files of a folder are narrowed down to machine plug-ins and how the plug-in name
 * stored in a document becomes a path to load. The first two tests work on names alone, while the
 * fixture tests use the real plug-in in the program folder and files made for the purpose. To be
 * offered, a file has to pass by its name, load as a plug-in and know the factory asked for.
 */
#include "app/document/MachinePluginScan.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(MachinePluginScan, OnlyFileNamesThatNameAMachineKindAreCandidates) {
    // Case does not matter, and the telling part may stand inside the name, so libGLOVES2.so
    // passes. The stock pair shows the limit: silkstock.so is taken, stock.so is not.
    for (const auto& [name, candidate] : {std::pair{u"Velmar.so", true},
                                          {u"libGLOVES2.so", true},
                                          {u"silkstock.so", true},
                                          {u"libsketchkit.so", false},
                                          {u"stock.so", false}}) {
        EXPECT_EQ(tarvex::NamesMachineKind(QString::fromUtf16(name)), candidate)
            << QString::fromUtf16(name).toStdString();
    }
}

TEST(MachinePluginScan, AStoredNameLoadsOnlyAFileTheScanTakes) {
    const QString folder = u"/opt/vek"_qs;
    // The base name is kept and .dll becomes .so, so Velmar.dll gives /opt/vek/Velmar.so. A name
    // with no suffix, with a foreign one or with a folder part gives no path.
    for (const auto& [stored, path] : {std::pair{u"Velmar.dll", u"/opt/vek/Velmar.so"},
                                       {u"velmar.so", u"/opt/vek/velmar.so"},
                                       {u"libsketchkit.so", u""},
                                       {u"Velmar", u""},
                                       {u"Velmar.db", u""},
                                       {u"../Velmar.dll", u""}}) {
        const std::optional<QString> loaded =
            tarvex::MachinePluginPath(folder, QString::fromUtf16(stored));
        // A missing result counts as an empty path here, which lets the table write a refusal as
        // an empty string.
        EXPECT_EQ(loaded.value_or(QString()), QString::fromUtf16(path))
            << QString::fromUtf16(stored).toStdString();
    }
    EXPECT_FALSE(tarvex::MachinePluginPath({}, u"Velmar.dll"_qs)) << "no folder, nothing to load";
}

class MachinePluginScanFolders : public StartedStore {};

TEST_F(MachinePluginScanFolders, AStoredNameInAnyCaseFindsThePluginOfThatName) {
    // The result has to carry the spelling found on disk. Where file names are case-sensitive,
    // VELMAR.DLL with only its suffix changed would name no file.
    const QString plugin = QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs);
    for (const char16_t* stored : {u"VELMAR.DLL", u"velmar.dll", u"Velmar.dll"}) {
        EXPECT_EQ(tarvex::MachinePluginPath(vektest::programFolder(), QString::fromUtf16(stored)),
                  plugin)
            << QString::fromUtf16(stored).toStdString();
    }
}

TEST_F(MachinePluginScanFolders, ThePluginOfTheProgramFolderOffersTheFactorysMachines) {
    const auto entries = tarvex::ScanMachinePlugins(vektest::programFolder(), u"Morvalt"_qs);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.front()->path.endsWith(u"/Velmar.so"));
    EXPECT_TRUE(entries.front()->names.contains(u"MV-80 4S"_qs));
    EXPECT_NE(entries.front()->probe, nullptr);

    EXPECT_TRUE(tarvex::ScanMachinePlugins(vektest::programFolder(), u"Nobody"_qs).empty())
        << "a factory the plug-in does not know offers nothing";
}

TEST_F(MachinePluginScanFolders, LibrariesThatDoNotLoadOrAreNoPluginsAreLeftOut) {
    const QString folder = vektest::scratchFolder() + u"/plugins"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    // The text gets a name close to the real plug-in's, so that its content has to rule it out and
    // not its name.
    QFile broken(folder + u"/velmar-broken.so"_qs);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    // Closing flushes the text, so the scan meets the finished file.
    broken.close();
    // A real library without the machine exports (one of the system's, so
    // that no library of the suite is loaded twice).
    ASSERT_TRUE(QFile::copy(u"/lib/x86_64-linux-gnu/libz.so.1"_qs, folder + u"/circular-z.so"_qs));
    EXPECT_TRUE(tarvex::ScanMachinePlugins(folder, u"Morvalt"_qs).empty());
}

}  // namespace
