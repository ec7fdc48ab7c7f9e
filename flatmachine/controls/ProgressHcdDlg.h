#pragma once

#include "flatmachine/controls/ProgressTrampoline.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace velmar {

// The modeless window of a conversion of several machine files (dialog
// 3125): the file being converted, a bar of its progress and a log of each
// file's result. It may follow several conversions, keeping its log; Ok
// closes and deletes it, Escape only hides it. Its progress, moved through
// SetPos or the plain callback, lets the waiting events run so that it
// stays drawn.
class CProgressHcdDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CProgressHcdDlg(QWidget* parent = nullptr);
    ~CProgressHcdDlg() override;

    // The bar runs from 0 to `upper` and goes back to 0.
    void SetRange(int upper);
    // Shows `percent` held within 1 to 100 and gives it.
    int SetPos(int percent);
    void SetFileName(const QString& name);
    // Appends the file's line to the log and shows the log's end.
    void AddResult(const QString& name, bool ok);
    // Drops the log's selected text and puts the caret at the log's end.
    void ClearLogSelection();
    // A plain function that calls SetPos of this dialog, for the compiler
    // library; valid while the dialog lives.
    ProgressCallback Callback() const { return m_callback.Callback(); }

    // While a conversion runs, Ok and Escape do nothing.
    void SetRunning(bool running);
    // Ok was pressed: the dialog is on its way out and takes no new work.
    bool IsClosing() const { return m_closing; }

    QLabel& FileText() const { return *m_fileText; }
    QProgressBar& Bar() const { return *m_bar; }
    QPlainTextEdit& Log() const { return *m_log; }
    QPushButton& OkButton() const { return *m_ok; }

    void reject() override;

private:
    void OnOK();

    QLabel* m_fileText;
    QProgressBar* m_bar;
    QPlainTextEdit* m_log;
    QPushButton* m_ok;
    ProgressTrampoline m_callback;
    bool m_running = false;
    bool m_closing = false;
};

}  // namespace velmar
