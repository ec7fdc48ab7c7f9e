#include "app/frame/DocumentManager.h"
#include "app/frame/MainFrame.h"
#include "app/startup/Services.h"
#include "platform/fonts/ChineseFonts.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/WidgetPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <memory>

namespace {

// The pattern files named on the command line, as absolute paths.
QStringList fileArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments.mid(1)) {
        files.append(QFileInfo(argument).absoluteFilePath());
    }
    return files;
}

// Fewer than 24 bits per pixel cannot show the palette's colours apart.
bool desktopColoursSuffice() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr || screen->depth() >= 24;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZdVEK"));
    QApplication::setDesktopFileName(QStringLiteral("tarvex"));

    tarvex::Services services;
    platform::installMessagePresenter(std::make_unique<WidgetPresenter>());
    platform::substituteChineseFonts();
    if (!desktopColoursSuffice()) {
        Message(QStringLiteral("please change desktop color to 32 bits"));
        return 1;
    }

    tarvex::UnavailableDocuments documents;
    tarvex::MainFrame frame(documents);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &frame,
                     &tarvex::MainFrame::commitData);
    // Without a window manager a maximised window keeps its first size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.setGeometry(screen->availableGeometry());
    }
    frame.showMaximized();
    for (const QString& file : fileArguments(QApplication::arguments())) {
        documents.openDocumentFile(file);
    }
    return QApplication::exec();
}
