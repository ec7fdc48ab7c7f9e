/*
 * Checks which source file and destination folder CStitchbedType settles on before files are sent.
 * SendingMachine overrides the two final steps and records their arguments, so nothing is copied
 * and the invented paths need not exist. The folder dialog is answered by the scripted presenter,
 * which has to be given its answer before the call. The SendFilesTo tests start at the folder
 * choice, and the SendFilesToCustom tests one step earlier, at the choice between the pattern and
 * the last compiled file.
 */
#include "machinebase/StitchbedType.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace stitchbed;

struct Sent {
    bool all;
    QString file;
    QString folder;
    // Lets a test compare the whole list of records at once, which also catches a second or
    // missing hand-over.
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this function by the type of its argument and uses it to show a record in
// readable form when a comparison fails.
void PrintTo(const Sent& sent, std::ostream* out) {
    *out << (sent.all ? "all of " : "machine files of ") << sent.file.toStdString() << " to "
         << sent.folder.toStdString();
}

// Records what the base hands over for sending instead of copying files.
class SendingMachine : public CStitchbedType {
public:
    // This override and the next differ in the recorded flag, which shows which of the two ways
    // DoSendFilesTo took. Their true is also what DoSendFilesTo returns.
    bool DoSendMachineFilesToRemovableDisk(QWidget*, const QString& file,
                                           const QString& folder) override {
        sent.push_back({false, file, folder});
        return true;
    }
    bool DoSendAllFilesToRemovableDisk(QWidget*, const QString& file,
                                       const QString& folder) override {
        sent.push_back({true, file, folder});
        return true;
    }

    std::vector<Sent> sent;
};

TEST(SendFilesTo, HandsTheChosenFolderOverEndingInOneSlash) {
    const struct {
        QString chosen;
        QString handedOver;
    } cases[] = {
        {u"/media/usb"_qs, u"/media/usb/"_qs},
        {u"/media/usb/"_qs, u"/media/usb/"_qs},
        {u"D:\\"_qs, u"D:/"_qs},
        {u"D:\\Out\\Knit"_qs, u"D:/Out/Knit/"_qs},
    };
    // Backslashes are turned before the end is looked at, so "D:\" becomes "D:/" and gets no
    // second slash, while "D:\Out\Knit" still gains one.
    for (const bool all : {false, true}) {
        for (const auto& [chosen, handedOver] : cases) {
            SCOPED_TRACE(chosen.toStdString());
            vektest::presenter().clear();
            SendingMachine machine;
            vektest::presenter().scriptFile(chosen);
            EXPECT_TRUE(machine.DoSendFilesTo(nullptr, u"/patterns/SWEATER.VEK"_qs, all));
            EXPECT_EQ(machine.sent,
                      (std::vector<Sent>{{all, u"/patterns/SWEATER.VEK"_qs, handedOver}}));

            ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
            const platform::FileRequest& request = vektest::presenter().fileRequests().front();
            EXPECT_EQ(request.kind, platform::FileDialogKind::Folder);
            EXPECT_EQ(request.caption, u"please select destination path"_qs);
        }
    }
}

TEST(SendFilesTo, ACancelledChoiceSendsNothing) {
    SendingMachine machine;
    vektest::presenter().scriptFile(QString());
    // Cancelling answers false, unlike choosing the pattern's own folder, which sends nothing
    // either but answers true.
    EXPECT_FALSE(machine.DoSendFilesTo(nullptr, u"/patterns/SWEATER.VEK"_qs, true));
    EXPECT_TRUE(machine.sent.empty());
}

TEST(SendFilesTo, ThePatternsOwnFolderHoweverSpeltSendsNothing) {
    const QString scratch = vektest::scratchFolder();
    const QString source = scratch + u"patterns"_qs;
    QDir(scratch).mkpath(u"patterns/sub"_qs);
    // The link's path differs from the source as text even after cleaning, so this case passes
    // only because the file system is asked whether both names lead to one folder.
    ASSERT_TRUE(QFile::link(source, scratch + u"linked"_qs));
    const QString file = source + u"/SWEATER.VEK"_qs;

    QString backslashed = source;
    // Matches because the chosen folder has its backslashes turned before it is compared.
    backslashed.replace(u'/', u'\\');
    for (const QString& chosen : {source, source + u'/', source + u"/./"_qs, source + u"/sub/.."_qs,
                                  backslashed, scratch + u"linked"_qs}) {
        SCOPED_TRACE(chosen.toStdString());
        SendingMachine machine;
        vektest::presenter().scriptFile(chosen);
        EXPECT_TRUE(machine.DoSendFilesTo(nullptr, file, false));
        EXPECT_TRUE(machine.sent.empty());
    }

    // Folder names differ by case here, so this is another folder.
    SendingMachine machine;
    // No folder of this name was created, so the paths differ as text and the file system cannot
    // match them either.
    vektest::presenter().scriptFile(scratch + u"PATTERNS"_qs);
    EXPECT_TRUE(machine.DoSendFilesTo(nullptr, file, false));
    EXPECT_EQ(machine.sent.size(), 1u);
}

TEST(SendFilesToCustom, SendsFromTheSavedPatternElseFromTheLastCompiledFiles) {
    const struct {
        QString file;
        QString compiled;
        QString sentFrom;
    } cases[] = {
        {u"/patterns/SWEATER.vek"_qs, u"/out/OTHER.BMP"_qs, u"/patterns/SWEATER.vek"_qs},
        {u"Untitled"_qs, u"/out/SWEATER.BMP"_qs, u"/out/SWEATER.BMP"_qs},
        {QString(), u"/out/SWEATER.BMP"_qs, u"/out/SWEATER.BMP"_qs},
    };
    for (const bool all : {false, true}) {
        // The first case has a compiled name as well, and the saved pattern still wins; its
        // lower-case suffix counts too. The other two names lack the suffix, so the compiled file
        // takes their place.
        for (const auto& [file, compiled, sentFrom] : cases) {
            SCOPED_TRACE(file.toStdString());
            SendingMachine machine;
            // Sets the compiled name that the unsaved cases fall back on.
            machine.CompileCanvas(compiled);
            vektest::presenter().scriptFile(u"/media/usb"_qs);
            const bool sent = all ? machine.DoSendAllFilesToCustom(nullptr, file)
                                  : machine.DoSendMachineFilesToCustom(nullptr, file);
            EXPECT_TRUE(sent);
            EXPECT_EQ(machine.sent, (std::vector<Sent>{{all, sentFrom, u"/media/usb/"_qs}}));
        }
    }
}

TEST(SendFilesToCustom, AnUnsavedPatternNeverCompiledAsksToSaveFirst) {
    // A path must be longer than four characters to count. "/a.b" has exactly four and is treated
    // like no compiled name at all.
    for (const QString& compiled : {QString(), u"/a.b"_qs}) {
        vektest::presenter().clear();
        SendingMachine machine;
        machine.CompileCanvas(compiled);
        EXPECT_FALSE(machine.DoSendMachineFilesToCustom(nullptr, u"Untitled"_qs));
        // A bare ".VEK" also has four characters, so it is not taken for a saved pattern despite
        // its suffix.
        EXPECT_FALSE(machine.DoSendAllFilesToCustom(nullptr, u".VEK"_qs));
        EXPECT_TRUE(machine.sent.empty());
        EXPECT_TRUE(vektest::presenter().fileRequests().empty());
        // Each of the two refused calls shows one box.
        ASSERT_EQ(vektest::presenter().boxes().size(), 2u);
        EXPECT_EQ(vektest::presenter().boxes().back().text, u"please save first"_qs);
    }
}

}  // namespace
