// Every small-file writer of the flat-machine plug-in, the drawing library
// and the templates, made to fail: each tells "can not create file" with
// the file and the reason, and leaves the earlier file as it was. Defaults
// that are saved without the user asking tell their failure once.
#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/dialogs/ShadowFile.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/view/NetworkView.h"
#include "flatmachine/compile/CopTransfer.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/craft/files/CraftFileCommands.h"
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "flatmachine/craft/gloves/CraftGlovesFile.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "flatmachine/workparams/WorkFiles.h"
#include "flatmachine/yarn/YarnFillDlg.h"
#include "flatmachine/yarn/YarnSetDlg.h"
#include "platform/archive/Archive.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyPlace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <cerrno>
#include <functional>

namespace {

// A writer as the user starts it: `write` writes the file at the path it is
// given, through the file dialog where the command asks for one.
struct SmallWriter {
    const char* name;
    const char16_t* fileName;
    // Runs while the size is limited or the folder locked, so whatever an entry sets up in here,
    // dialogs included, happens under that restriction too.
    std::function<void(velmar::CVelmarType& machine, const QString& path)> write;
};

// A default kept for the next dialog, written as the dialog closes.
struct UnaskedWriter {
    const char* name;
    std::function<QString()> path;
    std::function<void(velmar::CVelmarType& machine)> close;
};

class SmallFileWriters : public velmartest::ShapedMachine {
protected:
    SmallFileWriters() : ShapedMachine({40, 40}) {}

    void SetUp() override {
        ShapedMachine::SetUp();
        SetMainStringParameters(MainTempPath, m_defaults);
        // A failed assertion here keeps the test body from running, so a missing folder is not
        // reported as a writer's failure.
        ASSERT_TRUE(QDir().mkpath(m_defaults));
    }

    static std::vector<SmallWriter> Writers() {
        // Scripts the answer to the file dialog. It has to be set before the command runs, as the
        // command asks during its own call. The entries capture it by copy because they outlive
        // this function.
        const auto chosen = [](const QString& path) { vektest::presenter().scriptFile(path); };
        return {
            {"PAT file", u"CELLS.PAT",
             [](velmar::CVelmarType& machine, const QString& path) {
                 stitchbed::CanvasInfoTag* knit = nullptr;
                 // This assertion leaves only the lambda, not the test: the checks after `write`
                 // still run, and fail too because SavePatFile was not reached.
                 ASSERT_TRUE(machine.GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs));
                 machine.SavePatFile(path, knit, {0, 0, 32, 32});
             }},
            {"craft bill", u"BILL.CXC",
             [](velmar::CVelmarType& machine, const QString& path) {
                 velmar::CCraftCxDlg dialog(machine);
                 dialog.WriteCraftFile(path);
             }},
            {"craft parameters", u"BILL.CXP",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 chosen(path);
                 velmar::ExportParameterFile({.filterName = u"CXP Files"_qs,
                                              .extension = u"CXP"_qs,
                                              .folderKey = prefsmith::SchemeFileKind::kNoFolderKey},
                                             "parameters");
             }},
            {"gloves craft", u"GLOVE.CGW",
             [](velmar::CVelmarType&, const QString& path) {
                 // The gloves dialog gets a machine of its own instead of the fixture's, and is
                 // built only once that machine reports shaping.
                 velmar::CVelmarType gloves(u"Morvalt"_qs, u"MV-20 2S Gloves"_qs);
                 ASSERT_TRUE(gloves.Shaping());
                 // EarlierFile cleared the boxes before this machine existed; clearing again drops
                 // whatever making it may have shown.
                 vektest::presenter().clear();
                 velmar::CCraftGlovesDlg dialog(gloves);
                 dialog.WriteCraftFile(path);
             }},
            {"yarn fill plan", u"PLAN.YFC",
             [](velmar::CVelmarType&, const QString& path) {
                 velmar::CYarnFillDlg dialog;
                 dialog.SavePlan(path);
             }},
            {"yarn settings", u"YARNS.YNS",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 velmar::CYarnSetDlg dialog;
                 dialog.OnInitDialog();
                 chosen(path);
                 dialog.ExportButton().click();
             }},
            {"work parameters", u"WORK.WOK",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 velmar::WorkFiles files;
                 chosen(path);
                 // This entry and the next make the same call; only the extension of the scripted
                 // path, WOK or SAV, tells them apart.
                 files.Save({}, 1);
             }},
            {"controller work record", u"WORK.SAV",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 velmar::WorkFiles files;
                 chosen(path);
                 files.Save({}, 1);
             }},
            {"compile options", u"OPTIONS.COP",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 QString remembered;
                 chosen(path);
                 velmar::ExportCompileOptions(remembered, platform::ArchiveWriter());
             }},
            {"template file", u"RIB.TPL",
             [chosen](velmar::CVelmarType& machine, const QString& path) {
                 chosen(path);
                 machine.TemplateExport(-1, nullptr);
             }},
            {"shadow settings", u"SHADOW.SHS",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 QString remembered;
                 chosen(path);
                 sketchkit::ExportShadowSettings(remembered);
             }},
            {"colour replacements", u"COLOURS.RCS",
             [chosen](velmar::CVelmarType&, const QString& path) {
                 // Locals are destroyed in reverse order, so the dialog goes first, then the
                 // change, the view and the document they were built on. Keep that order when
                 // changing this setup.
                 drawtest::TestDocument document;
                 document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {4, 4}, 1);
                 sketchkit::CNetworkView view;
                 view.SetDocument(&document);
                 view.SetPageIndex(0);
                 sketchkit::CChgClrAction change(view, {0, 0, 4, 4},
                                                 sketchkit::CChgClrAction::Scope::Inside);
                 sketchkit::CChgColorDlg dialog(&document.m_items, change, view);
                 chosen(path);
                 dialog.OnSave();
             }},
        };
    }

    // A folder of its own for `writer`, holding an earlier file at the
    // path it writes; that path. No box is shown yet.
    static QString EarlierFile(const SmallWriter& writer) {
        // Nothing is put between scratchFolder() and the name, so this relies on the former ending
        // in a separator. The first writer then gets "PAT file/CELLS.PAT" below it.
        const QString folder = vektest::scratchFolder() + QString::fromLatin1(writer.name);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u'/' + QString::fromUtf16(writer.fileName);
        vektest::writeFile(path, "earlier");
        vektest::presenter().clear();
        return path;
    }

    // The one box told of `path`, or what was told instead.
    static ::testing::AssertionResult ToldOnce(const QString& path, const QString& reason) {
        // Matches are counted, not just found: no box and two boxes for the same failure both
        // fail. Boxes on other matters do not count, but are listed in the message.
        int count = 0;
        QString all;
        for (const QString& text : vektest::boxTexts()) {
            all += text + u"\n---\n"_qs;
            count += tellsFileNotCreated(text, path, reason) ? 1 : 0;
        }
        if (count == 1) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << count << " boxes name " << path.toStdString() << " with a reason; shown:\n"
               << all.toStdString();
    }

    const QString m_defaults = vektest::scratchFolder() + u"defaults"_qs;
};

TEST_F(SmallFileWriters, OnAFullDiskEachNamesTheFileAndTheReason) {
    for (const SmallWriter& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const QString path = EarlierFile(writer);
        {
            // With a limit of 0 a file can still be created, but its first byte is refused. The
            // limit covers every file this process writes, so it ends with this block, before the
            // checks report anything.
            const vektest::FileSizeLimit full(0);
            writer.write(*m_machine, path);
        }
        // The size limit gives EFBIG, not the ENOSPC of a disk that is really full.
        EXPECT_TRUE(ToldOnce(path, qt_error_string(EFBIG)));
        // A writer that truncated its target before writing would leave it empty here.
        EXPECT_EQ(vektest::readFile(path), "earlier");
    }
}

TEST_F(SmallFileWriters, InAFolderThatMayNotBeWrittenEachNamesTheFileAndTheReason) {
    for (const SmallWriter& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const QString path = EarlierFile(writer);
        {
            // Only the folder is locked. The earlier file itself stays writable, so a writer that
            // overwrote it in place would succeed and be caught by the checks below.
            const vektest::ReadOnlyPlace folder(QFileInfo(path).path());
            if (!folder.held()) {
                // Skipping returns from the whole test, so the remaining writers are not tried
                // either; the guard's destructor still runs.
                GTEST_SKIP() << "no folder here can be made read-only";
            }
            writer.write(*m_machine, path);
        }
        // No fixed reason is given, because the error depends on the user: missing write
        // permission gives EACCES, while the immutable folder used for root gives EPERM.
        EXPECT_TRUE(ToldOnce(path, {}));
        EXPECT_EQ(vektest::readFile(path), "earlier");
    }
}

TEST_F(SmallFileWriters, ADefaultThatCannotBeSavedIsToldOnceUntilItIsSavedAgain) {
    // Each `close` makes a new dialog, so the memory of a failure already told has to outlive the
    // dialog for the second close to stay silent.
    const std::vector<UnaskedWriter> defaults{
        {"craft bill", velmar::DefaultCraftCxPath,
         [](velmar::CVelmarType& machine) { velmar::CCraftCxDlg(machine).reject(); }},
        {"gloves craft", velmar::DefaultCraftGlovesPath,
         [](velmar::CVelmarType&) {
             velmar::CVelmarType gloves(u"Morvalt"_qs, u"MV-20 2S Gloves"_qs);
             ASSERT_TRUE(gloves.Shaping());
             velmar::CCraftGlovesDlg(gloves).reject();
         }},
        {"yarn fill plan", velmar::CYarnFillDlg::DefaultPlanPath,
         [](velmar::CVelmarType&) { velmar::CYarnFillDlg().reject(); }},
    };
    for (const UnaskedWriter& unasked : defaults) {
        SCOPED_TRACE(unasked.name);
        const QString path = unasked.path();
        const auto closeTwiceOnAFullDisk = [&] {
            const vektest::FileSizeLimit full(0);
            unasked.close(*m_machine);
            unasked.close(*m_machine);
        };
        vektest::presenter().clear();
        closeTwiceOnAFullDisk();
        EXPECT_TRUE(ToldOnce(path, qt_error_string(EFBIG)));

        // This empties only the presenter's record, not what the program remembers, so two more
        // failures must show nothing.
        vektest::presenter().clear();
        closeTwiceOnAFullDisk();
        EXPECT_TRUE(vektest::boxTexts().empty()) << "told already";

        // Runs without the limit, so the save should succeed and end the silence: the two failures
        // after it must give one box again.
        unasked.close(*m_machine);
        EXPECT_TRUE(QFileInfo::exists(path));
        closeTwiceOnAFullDisk();
        EXPECT_TRUE(ToldOnce(path, qt_error_string(EFBIG))) << "saved in between";
    }
}

}  // namespace
