#pragma once

#include "flatmachine/controls/ProgressTrampoline.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace velmar {

class CProgressHcdDlg;

// Converts one machine file, moving its progress through `progress`; true
// when the file was converted.
using ConvertFile = std::function<bool(const QString& file, ProgressCallback progress)>;

// Runs conversions of machine files under the one conversion window of its
// owner: the window is made when first needed and again after Ok closed it,
// and a window still open goes with the runner.
class HcdConversionRunner {
public:
    explicit HcdConversionRunner(QWidget* mainWindow);
    ~HcdConversionRunner();
    HcdConversionRunner(const HcdConversionRunner&) = delete;
    HcdConversionRunner& operator=(const HcdConversionRunner&) = delete;

    // Converts `files` in order, each with its name, progress and result in
    // the window, which is window-modal over the main window meanwhile: no
    // user input reaches another window, and a request to close a window or
    // to quit is held until the current file ends, then carried out with
    // the files after it left unconverted, once control is back in the
    // event loop. Gives how many files it took.
    int Run(const QStringList& files, const ConvertFile& convert);

    // The window kept; null before the first run and after Ok.
    CProgressHcdDlg* Dialog() const;

private:
    CProgressHcdDlg& ShownDialog();

    QPointer<QWidget> m_mainWindow;
    QPointer<CProgressHcdDlg> m_dialog;
};

}  // namespace velmar
