#pragma once

#include "drawing/dialogs/TranslatedDialog.h"

class QListWidget;
class QMdiArea;
class QMdiSubWindow;

namespace tarvex {

// "Windows" (command 32825), modal: the pattern windows by title, the
// active one chosen. "Activate" (or a double click) brings the chosen one
// to the front and closes the list; "Close Window" closes the chosen one.
class CWindowsDlg : public sketchkit::TranslatedDialog {
    Q_OBJECT

public:
    explicit CWindowsDlg(QMdiArea& windows, QWidget* parent = nullptr);

    QListWidget& List() const { return *m_list; }

private:
    void Fill();
    QMdiSubWindow* Chosen() const;
    void OnActivate();
    void OnCloseWindow();

    QMdiArea& m_windows;
    QListWidget* m_list;
};

}  // namespace tarvex
