// The module of the compile program's windows: everything that needs Qt's
// widgets, loaded only by a run that shows windows.
#include "cntcompiler/ProgramWindows.h"
#include "cntcompiler/windows/CompileProgressDlg.h"
#include "cntcompiler/windows/MessageBoxSink.h"
#include "platform/support/ChineseFonts.h"
#include "platform/support/Export.h"
#include "platform/support/QtTranslation.h"

#include <QApplication>
#include <QFileDialog>

#include <type_traits>

namespace pellok {
namespace {

class WidgetWindows final : public ProgramWindows {
public:
    std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[],
                                                      bool chinese) override {
        // A QApplication, not just the QCoreApplication of the return type, because widgets cannot
        // be made without one.
        auto application = std::make_unique<QApplication>(argc, argv);
        platform::substituteChineseFonts();
        m_qtTexts.apply(chinese ? u"Chinese" : u"English");
        return application;
    }

    std::unique_ptr<ProgressSink> MakeProgress(bool chinese) override {
        return std::make_unique<CCompileProgressDlg>(chinese);
    }

    std::unique_ptr<MessageSink> MakeMessages() override {
        return std::make_unique<MessageBoxSink>();
    }

    std::optional<QString> AskForPattern() override {
        const QString path =
            QFileDialog::getOpenFileName(nullptr, {}, {}, u"BITMAP FILE(*.BMP)"_qs);
        // Qt returns an empty path when the dialog is cancelled; callers get nullopt instead.
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path;
    }

private:
    // A member, so it outlives the call to MakeApplication that applies it.
    platform::QtTranslation m_qtTexts;
};

}  // namespace
}  // namespace pellok

// C linkage keeps the name unmangled, so it can be looked up by its plain text. The object is
// built on the first call and shared by later ones; it belongs to the module, and callers must not
// delete it.
extern "C" VEK_EXPORT pellok::ProgramWindows* pellok3_windows() {
    static pellok::WidgetWindows windows;
    return &windows;
}
// A lookup by name checks no types, so a changed signature has to fail here, at compile time.
static_assert(std::is_same_v<decltype(&pellok3_windows), pellok::WindowsEntry>);
