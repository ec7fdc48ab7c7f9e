#pragma once

#include <QDialog>

class QLineEdit;

namespace velmar {

// "Import CNT File": the path of the CNT file (or HCD file) to import, typed
// or browsed for.
class CImportCntDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CImportCntDlg(QWidget* parent);

    QString Path() const;
    QLineEdit& PathEdit() const { return *m_path; }
    // The file dialog of the "..." button.
    void Browse();

    // Accepts a path of more than 6 characters; otherwise says so and stays.
    void accept() override;

private:
    QLineEdit* m_path;
};

}  // namespace velmar
