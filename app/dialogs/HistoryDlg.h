#pragma once

#include "drawing/dialogs/TranslatedDialog.h"

class QTextEdit;

namespace tarvex {

// "Update History", modal: the release notes for the machine kind, read only.
class CHistoryDlg : public sketchkit::TranslatedDialog {
    Q_OBJECT

public:
    // `detail` is the machine's detail, kept for the notes that may one day
    // differ by it.
    CHistoryDlg(int machineKind, int detail, QWidget* parent = nullptr);

    QTextEdit& Notes() const { return *m_notes; }

private:
    QTextEdit* m_notes;
};

}  // namespace tarvex
