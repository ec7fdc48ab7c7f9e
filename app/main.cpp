/*
 * Runs the start of the editor from the command line to the event loop. The instance claim decides
 * first: a start that hands its files over or gets no answer leaves before anything else is
 * prepared. The first instance then clears temporary files, finishes a pending update, builds the
 * services and checks the screen's colour depth. Last come the documents and the frame, which
 * refer to each other, and the signals by which later starts reach this window.
 */
#include "app/frame/MainFrame.h"
#include "app/frame/PatternDocuments.h"
#include "app/startup/PendingUpdate.h"
#include "app/startup/Services.h"
#include "language/LanguageHelper.h"
#include "platform/folders/FolderRules.h"
#include "platform/memory/LargeBlocks.h"
#include "platform/process/SingleInstance.h"
#include "platform/support/ChineseFonts.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/ReplacedDatabase.h"
#include "settings/boxes/WidgetPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

// The pattern files named on the command line, as absolute paths, so that the
// running editor finds them whatever its own working folder.
QStringList fileArguments(const QStringList& arguments) {
    QStringList files;
    // The first argument is the program itself, so mid(1) skips it. Started in /work, the argument
    // a.bmp becomes /work/a.bmp.
    for (const QString& argument : arguments.mid(1)) {
        files.append(QFileInfo(argument).absoluteFilePath());
    }
    return files;
}

// Fewer than 24 bits per pixel cannot show the palette's colours apart.
bool desktopColoursSuffice() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen there is no depth to test, and the start is not refused.
    return screen == nullptr || screen->depth() >= 24;
}

}  // namespace

int main(int argc, char** argv) {
    platform::keepFreedMemory();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZdVEK"));
    QApplication::setDesktopFileName(QStringLiteral("tarvex"));

    const QStringList files = fileArguments(QApplication::arguments());
    platform::SingleInstance instance(platform::SingleInstance::socketName(
        platform::userConfigFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR")));
    // The claim comes before the temporary files and the pending update are dealt with, so a
    // second start returns without touching either.
    switch (instance.claim(files)) {
        case platform::SingleInstance::Outcome::HandedOver:
            return 0;
        case platform::SingleInstance::Outcome::NoAnswer:
            std::fputs("tarvex: an editor is running but does not answer\n", stderr);
            return 1;
        case platform::SingleInstance::Outcome::First:
            break;
    }

    const QString programFolder = platform::programFolder();
    tarvex::DeleteTempFiles(programFolder);
    tarvex::FinishPendingUpdate(programFolder, {programFolder, platform::userDataFolder()});

    tarvex::Services services;
    platform::installMessagePresenter(std::make_unique<prefsmith::WidgetPresenter>());
    prefsmith::ReportReplacedDatabase(CLanguageHelper::TakeDamagedCopyPath());
    platform::substituteChineseFonts();
    if (!desktopColoursSuffice()) {
        prefsmith::Message(QStringLiteral("please change desktop color to 32 bits"));
        return 1;
    }

    // The frame takes the documents by reference, so they are built first and attach() gives them
    // the frame afterwards. Locals are destroyed in reverse order: frame, documents, then the
    // services whose profile the documents were given.
    tarvex::PatternDocuments documents(services.profile(), programFolder);
    tarvex::MainFrame frame(documents);
    documents.attach(frame);
    QObject::connect(&instance, &platform::SingleInstance::filesRequested, &frame,
                     &tarvex::MainFrame::openFiles);
    QObject::connect(&instance, &platform::SingleInstance::closeRequested, &frame, &QWidget::close);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &frame,
                     &tarvex::MainFrame::commitData);
    // Without a window manager a maximised window keeps its first size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.setGeometry(screen->availableGeometry());
    }
    frame.showMaximized();
    for (const QString& file : files) {
        documents.openDocumentFile(file);
    }
    return QApplication::exec();
}
