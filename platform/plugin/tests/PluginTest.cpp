/*
 * Checks the name mapping, the loading of the fixture module and the module handles against real
 * files and the real loader. The tests share the fixture's folder and path, and each makes its own
 * PluginLibrary, so no handle passes from one test to another. The module itself stays mapped once
 * loaded, so a test must not count on it being absent afterwards.
 */
#include "platform/plugin/ModuleHandle.h"
#include "platform/plugin/PluginLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>
#include <utility>

namespace {

using AnswerFn = int (*)(int);

// File names are appended straight to this folder, so it has to end in a slash.
const QString kFolder = QStringLiteral(VEK_TEST_PLUGIN_FOLDER);
const QString kFixture = kFolder + u"PlatformPluginFixture.so"_qs;

// Whether the loader still holds the library (asking does not load it).
bool isResident(const QString& path) {
    // With RTLD_NOLOAD dlopen returns a handle only for a library already in memory. That handle
    // counts as one more reference, which the dlclose below gives back.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Each row pairs a stored name with the file expected, or with no value for a refusal. "dll" has
// no dot before it, so it is not taken for a suffix and stays as it is. "Velmar..dll" holds no
// separator but is refused for its two dots in a row.
TEST(PluginFileName, MapsWindowsNamesAndRefusesAnythingButAPlainFileName) {
    const struct {
        const char16_t* stored;
        std::optional<QString> file;
    } cases[] = {
        {u"Velmar.dll", u"Velmar.so"_qs},
        {u"VELMAR.DLL", u"VELMAR.so"_qs},
        {u"Probe.Dll", u"Probe.so"_qs},
        {u"Velmar.so", u"Velmar.so"_qs},
        {u"Velmar", u"Velmar"_qs},
        {u"dll", u"dll"_qs},
        {u"", std::nullopt},
        {u"../Velmar.dll", std::nullopt},
        {u"plugins/Velmar.dll", std::nullopt},
        {u"/usr/lib/Velmar.so", std::nullopt},
        {u"C:\\Program Files\\Velmar.dll", std::nullopt},
        {u"..", std::nullopt},
        {u"Velmar..dll", std::nullopt},
    };
    for (const auto& c : cases) {
        // The stored name is added to the message so that a failing row can be told from the
        // others.
        EXPECT_EQ(platform::pluginFileName(QString::fromUtf16(c.stored)), c.file)
            << QString::fromUtf16(c.stored).toStdString();
    }
}

// Follows a stored name the whole way, from the ".DLL" suffix to a call through the typed pointer,
// which returns 41 + 1 = 42.
TEST(PluginLibrary, LoadsAStoredNameFromTheFolderAndResolvesTypedExports) {
    platform::PluginLibrary library;
    ASSERT_TRUE(library.loadFromFolder(kFolder, u"PlatformPluginFixture.DLL"_qs))
        << library.errorString().toStdString();
    EXPECT_EQ(library.path(), QFileInfo(kFixture).absoluteFilePath());

    const auto answer = library.resolve<AnswerFn>("PluginFixtureAnswer");
    ASSERT_NE(answer, nullptr) << library.errorString().toStdString();
    EXPECT_EQ(answer(41), 42);

    // The handle found from an address inside the library names the same module.
    EXPECT_EQ(platform::ModuleHandle::containing(reinterpret_cast<const void*>(answer)),
              library.module());
    // This path leaves the folder and comes back by the name "plugins", so it matches only because
    // handles hold canonical paths. The fixture's folder must bear that name.
    EXPECT_EQ(platform::ModuleHandle(kFolder + u"../plugins/PlatformPluginFixture.so"_qs),
              library.module());
}

// Documents name their library in any case; the file keeps the case it was
// built with.
TEST(PluginLibrary, AStoredNameInAnotherCaseLoadsTheFileOfThatName) {
    platform::PluginLibrary library;
    ASSERT_TRUE(library.loadFromFolder(kFolder, u"PLATFORMPLUGINFIXTURE.DLL"_qs))
        << library.errorString().toStdString();
    EXPECT_EQ(library.path(), QFileInfo(kFixture).absoluteFilePath());
    // The base name differs from the file in case throughout, so the path comes from the folder
    // scan and has the spelling found on disk.
    EXPECT_EQ(platform::pluginFilePath(kFolder, u"platformpluginfixture.dll"_qs), kFixture);
    // Without a namesake the result is still a path, with only the suffix changed; the missing
    // file shows up at loading.
    EXPECT_EQ(platform::pluginFilePath(kFolder, u"NoSuchPlugin.DLL"_qs),
              kFolder + u"NoSuchPlugin.so"_qs);
}

TEST(PluginLibrary, FailuresGiveTheLoadersReason) {
    platform::PluginLibrary library;
    // Nothing is loaded yet, so the message comes from PluginLibrary itself and not from the
    // loader.
    EXPECT_EQ(library.resolve<AnswerFn>("PluginFixtureAnswer"), nullptr);
    EXPECT_FALSE(library.errorString().isEmpty());

    EXPECT_FALSE(library.load(kFolder + u"NoSuchPlugin.so"_qs));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.errorString().contains(u"NoSuchPlugin.so"_qs))
        << library.errorString().toStdString();

    // A load that succeeds must wipe the message left by the failed one above.
    ASSERT_TRUE(library.load(kFixture));
    EXPECT_TRUE(library.errorString().isEmpty());
    EXPECT_EQ(library.resolve<AnswerFn>("NoSuchExport"), nullptr);
    EXPECT_TRUE(library.errorString().contains(u"NoSuchExport"_qs))
        << library.errorString().toStdString();
    // A failed lookup sets the error text but leaves the library loaded.
    EXPECT_TRUE(library.isLoaded());
}

TEST(PluginLibrary, RefusesNamesThatReachOutsideTheFolderEvenWhenTheFileExists) {
    platform::PluginLibrary library;
    // A library is loaded first so that the first pass of the loop also shows that a refusal
    // unloads it.
    ASSERT_TRUE(library.load(kFixture));
    // Each of these paths leads to the existing fixture, so the refusal can only come from the
    // separators in the name.
    for (const QString& stored :
         {u"../plugins/PlatformPluginFixture.so"_qs, u"./PlatformPluginFixture.so"_qs, kFixture}) {
        EXPECT_FALSE(library.loadFromFolder(kFolder, stored)) << stored.toStdString();
        EXPECT_FALSE(library.isLoaded());
        EXPECT_TRUE(library.errorString().contains(stored)) << library.errorString().toStdString();
    }
    // The name is plain here; it is the empty folder that is refused.
    EXPECT_FALSE(library.loadFromFolder(QString(), u"PlatformPluginFixture.so"_qs));
}

// Both the move constructor and the move assignment must leave the source empty, or two objects
// would close the same handle.
TEST(PluginLibrary, OwnershipMovesWithTheObject) {
    platform::PluginLibrary first;
    ASSERT_TRUE(first.load(kFixture));
    platform::PluginLibrary second(std::move(first));
    EXPECT_FALSE(first.isLoaded());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(first.path().isEmpty());
    ASSERT_NE(second.resolve<AnswerFn>("PluginFixtureAnswer"), nullptr);

    platform::PluginLibrary third;
    third = std::move(second);
    EXPECT_FALSE(second.isLoaded());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(third.resolve<AnswerFn>("PluginFixtureAnswer")(41), 42);
    // Assigning an empty object unloads the library held by the target.
    third = platform::PluginLibrary();
    EXPECT_FALSE(third.isLoaded());
}

TEST(PluginLibrary, TextsHandedOutByALibraryOutliveItsHandle) {
    const char* text = nullptr;
    {
        platform::PluginLibrary library;
        ASSERT_TRUE(library.load(kFixture));
        // The pointer leads into the module's own image, not to a copy, and the library object is
        // destroyed at the end of this block.
        text = library.resolve<const char* (*)()>("PluginFixtureText")();
    }
    // The destructor has closed the handle by now; the module is still mapped because load passes
    // RTLD_NODELETE.
    EXPECT_TRUE(isResident(kFixture));
    EXPECT_STREQ(text, "kept in the module");
}

TEST(ModuleHandle, AnAddressOutsideEveryModuleNamesNone) {
    EXPECT_TRUE(platform::ModuleHandle::containing(nullptr).isNull());
    EXPECT_TRUE(platform::ModuleHandle().isNull());
    // A static object lies in the image of the test program, so its address must lead to that
    // program's file.
    static const int inThisProgram = 0;
    EXPECT_EQ(QFileInfo(platform::ModuleHandle::containing(&inThisProgram).path()).fileName(),
              u"platform_tests"_qs);
}

}  // namespace
