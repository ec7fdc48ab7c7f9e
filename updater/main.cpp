// ZdUpdate: the editor starts it as "zdupdate LANGUAGE=%s UPDATEPDF=%d"; it
// runs the update dialog and ends when the dialog closes.
#include "language/LanguageHelper.h"
#include "platform/folders/FolderRules.h"
#include "platform/registry/Registry.h"
#include "platform/support/ChineseFonts.h"
#include "platform/support/QtTranslation.h"
#include "settings/boxes/WidgetPresenter.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsWorkspace.h"
#include "updater/AboutDlg.h"
#include "updater/UpdaterCommandLine.h"
#include "updater/ZdUpdateDlg.h"

#include <QApplication>
#include <QMenu>
#include <QShortcut>

namespace {

// The editor's dictionary (language.db).
constexpr int kEditorDictionary = 1;

// The language service and the settings store, stopped in reverse order.
class UpdaterServices {
public:
    // The workspace is built on m_registry, which must therefore be declared before it: members
    // are made in that order and destroyed in reverse.
    explicit UpdaterServices(bool chinese) : m_workspace(m_registry) {
        CLanguageHelper::StartLanguageManager(kEditorDictionary);
        CLanguageHelper::SetCurLanguage(chinese ? QStringLiteral("Chinese")
                                                : QStringLiteral("English"));
        // Passes on the address of a member, so this object must neither be copied nor moved while
        // the store is in use.
        StartPrefsmith(&m_workspace);
        SetSettingsRegistry(nullptr);
    }
    ~UpdaterServices() {
        StopPrefsmith();
        // Takes back the pointer to m_workspace, which is destroyed right after this body.
        StartPrefsmith(nullptr);
        CLanguageHelper::StopLanguageManager();
    }
    UpdaterServices(const UpdaterServices&) = delete;
    UpdaterServices& operator=(const UpdaterServices&) = delete;

private:
    platform::Registry m_registry;
    prefsmith::SettingsWorkspace m_workspace;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZdUpdate"));
    // Read after QApplication is built, since arguments() needs it; mid(1) drops the program's
    // path.
    const zdupdate::UpdaterOptions options =
        zdupdate::ParseUpdaterCommandLine(QApplication::arguments().mid(1));
    // Declared before the dialog and so destroyed after it: the dialog's texts and server address
    // come from these services. The language is set here, before GetCurLanguage is asked below.
    UpdaterServices services(options.chinese);
    platform::QtTranslation qtTexts;
    qtTexts.apply(CLanguageHelper::GetCurLanguage());
    // In place before the dialog, whose steps report through message boxes.
    platform::installMessagePresenter(std::make_unique<prefsmith::WidgetPresenter>());
    platform::substituteChineseFonts();

    zdupdate::ZdUpdateDlg dialog(options, platform::programFolder());
    // The window menu's "About ZdUpdate(&A)..." of the system, here on the
    // dialog's context menu.
    const QString about = CLanguageHelper::GetLangString(QStringLiteral("About ZdUpdate(&A)..."));
    // Without a text for the entry the dialog keeps its default context menu policy.
    if (!about.isEmpty()) {
        dialog.setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda holds its own copy of the text. The position arrives in the dialog's
        // coordinates, while the menu needs those of the screen.
        QObject::connect(&dialog, &QWidget::customContextMenuRequested, &dialog,
                         [&dialog, about](const QPoint& at) {
                             QMenu menu;
                             menu.addAction(about,
                                            [&dialog] { zdupdate::AboutDlg(&dialog).exec(); });
                             menu.exec(dialog.mapToGlobal(at));
                         });
    }
    dialog.exec();
    // The exit code is 0 however the update went; the outcome is shown in the dialog alone.
    return 0;
}
