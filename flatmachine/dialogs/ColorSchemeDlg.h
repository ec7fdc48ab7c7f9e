#pragma once

#include "machinebase/StitchbedType.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace velmar {

class CColorSchemeGridCtrl;

// Picks, edits, saves, deletes and activates the colour schemes of the
// scheme folder. The list names each scheme, the default one as "Default";
// the active scheme lives in the settings and takes effect for colour items
// built after a restart.
class CColorSchemeDlg final : public QDialog {
    Q_OBJECT

public:
    // `items`, the knit canvas's colour items, are shown and never changed.
    CColorSchemeDlg(const stitchbed::ColorItemMap& items, QWidget* parent = nullptr);

    // Shows the selected scheme's file over what the grid shows.
    void LoadScheme();
    void OnApply();
    void OnDeleteScheme();
    void OnSave();
    void OnSaveAs();

    QComboBox& SchemeList() const { return *m_schemes; }
    CColorSchemeGridCtrl& Grid() const { return *m_grid; }
    QPushButton& ApplyButton() const { return *m_apply; }
    QPushButton& DeleteButton() const { return *m_delete; }
    QPushButton& SaveButton() const { return *m_save; }
    QPushButton& SaveAsButton() const { return *m_saveAs; }

private:
    void FillSchemeList();
    // The names of the listed schemes, the default one's empty.
    QStringList SchemeNames() const;
    // The selected scheme's name; nothing while none is selected.
    std::optional<QString> CurrentName() const;
    // Makes the scheme of `name` (empty: the default one) the active one.
    void Activate(const QString& name);
    // Writes what the grid shows to `fileName` in the scheme folder; a
    // failure is told to the user.
    bool SaveScheme(const QString& fileName);
    bool MayReplace(const QString& chosenPath, const QString& fileName);

    QComboBox* m_schemes;
    CColorSchemeGridCtrl* m_grid;
    QPushButton* m_apply;
    QPushButton* m_delete;
    QPushButton* m_save;
    QPushButton* m_saveAs;
};

}  // namespace velmar
