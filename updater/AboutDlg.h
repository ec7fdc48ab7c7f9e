#pragma once

#include <QDialog>

namespace zdupdate {

// "About ZdUpdate": the program's name, version and years.
class AboutDlg : public QDialog {
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

}  // namespace zdupdate
