#pragma once

#include "flatmachine/compile/CompileOptionPage.h"

#include <QString>

class QMenu;
class QPushButton;

namespace velmar {

class CompileOptions;

// The "Advance" compile option page: the machine's compile switches, the
// thumbnail size, and the menu that loads, exports, imports and resets the
// options of all five pages.
class CCompileAdvance : public CompileOptionPage {
    Q_OBJECT

public:
    explicit CCompileAdvance(CompileOptions& options, QWidget* parent = nullptr);

    // The menu button "Load Compile Parameters" and its menu.
    QPushButton* MenuButton() const { return m_menuButton; }
    QMenu* Menu() const { return m_menu; }

    // The machine's own pairs become the settings.
    void DoLoad();
    // All five pages' options, as the sheet's pages show them, into a .COP file.
    void DoExport();
    // The options of a .COP file become the settings.
    void DoImport();
    void DoDefaultValue();

protected:
    bool CheckData() override;

private:
    QPushButton* MakeMenuButton();
    // What the sheet's page of `option` shows; the stored value when no
    // page of the sheet that shows it has been opened.
    int ShownInSheet(OptionKey option);
    // Every page shows what the settings now hold.
    void Reloaded();

    CompileOptions& m_options;
    QPushButton* m_menuButton;
    QMenu* m_menu;
    QString m_copPath;
};

}  // namespace velmar
