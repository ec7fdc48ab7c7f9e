#pragma once

#include "flatmachine/craft/gloves/CraftGlovesForm.h"
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"
#include "flatmachine/craft/gloves/CraftGlovesValidation.h"
#include "machinebase/MachineRecords.h"
#include "settings/pages/PageBindings.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <list>
#include <map>
#include <optional>

namespace prefsmith {
class CustomList;
class ListCellEditing;
}  // namespace prefsmith
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmar {

class CVelmarType;

// "Craft Bill" of a glove machine: one glove described by the values of the
// whole glove and the width, height, yarn and overlap of its eight parts,
// from which OK draws the glove's knit and function-line canvases.
class CCraftGlovesDlg final : public QDialog {
    Q_OBJECT

public:
    // The drop-down lists of the whole-glove values.
    enum Combo { TypeCombo, RibbingTypeCombo, ClipTypeCombo, ClipTransitionCombo, OutModeCombo };

    explicit CCraftGlovesDlg(CVelmarType& machine, QWidget* parent = nullptr);
    ~CCraftGlovesDlg() override;

    const CraftGlovesForm& Form() const { return m_form; }
    const tagCraftGlovesSettings& Settings() const { return m_settings; }

    // After OK: copies of the knit and the function-line bitmap, each with
    // its canvas's palette; a bitmap that does not exist is left out.
    void GetBitmapList(std::list<stitchbed::BitmapInfoTag>& bitmaps) const;

    // The controls, for the tests that work the dialog as a user does. The
    // edits are named by the focus a refusal gives them.
    QLineEdit& Edit(CraftGlovesFocus field) const { return *m_edits.at(field); }
    QComboBox& ComboOf(Combo combo) const { return *m_combos.at(combo); }
    QTableWidget& PartsList() const;
    QPushButton& Button(const QString& baseText) const { return *m_buttons.at(baseText); }
    // The editor of a column of the parts list; null for "Division".
    prefsmith::ListCellEditing* CellEditor(CraftGlovesColumn column) const;

    // The list's rows as numbers, after an open cell editor wrote its text.
    CraftGlovesParts Parts();
    // The first `filled` rows from `parts`, the others cleared.
    void ShowParts(const CraftGlovesParts& parts, int filled = kGlovesParts);
    // Empty Width, Height and Overlap and Yarn "1" in every row.
    void ClearParts() { ShowParts({}, 0); }

    void OnNew();
    void OnAdvanced();

    // The Load menu and "Save": gloves craft files (.CGW) chosen in a file
    // dialog, parameter files (.CGP) for the advanced settings alone.
    void LoadCraftFile(bool withParameters);
    void SaveCraftFile();
    void ExportParameters();
    void ImportParameters();
    // A craft file read whole before anything changes; with `withParameters`
    // its settings go to the store. Says why it failed.
    bool ReadCraftFile(const QString& path, bool withParameters);
    // Refuses, at the control, a value the record cannot hold.
    bool WriteCraftFile(const QString& path);

    // OK: the glove is checked, drawn and handed over; a glove the canvases
    // cannot hold, or no memory for them, keeps the dialog open.
    void accept() override;
    void reject() override;

private:
    void BuildFields(QFormLayout& left, QFormLayout& right);
    QLineEdit* AddEdit(CraftGlovesFocus focus, int& field);
    QComboBox* AddCombo(Combo combo, int& field, const QStringList& entries);
    QPushButton* AddButton(const QString& baseText);
    prefsmith::CustomList* BuildPartsList();
    QWidget* BuildButtons();
    void BuildLoadMenu(QPushButton& load);
    void OnTypeChanged();
    void ShowForm();
    void ShowCraft(const tagCraftGlovesData& craft);
    void ShowPath(const QString& path);
    // The glove in DEFAULT.CGW, the last dialog's; failures pass silently.
    void LoadDefaultCraft();
    // Not over a glove with a value the record cannot hold.
    void SaveDefaultCraft();
    using GlovesCheck =
        std::optional<CraftGlovesCheckFailure> (*)(const CraftGlovesValidationInput&);
    // The record of the glove as the controls show it once `check` passed
    // it; else none, after refusing at the control when `refuse`.
    std::optional<tagCraftGlovesData> CheckedCraft(GlovesCheck check, bool refuse = true);
    // The size in cells of the machine's canvas of `viewType`; empty for none.
    QSize CanvasSize(const QString& viewType) const;
    // Shows the failure and puts the focus where it says.
    void Refuse(const CraftGlovesCheckFailure& failure);

    CVelmarType& m_machine;
    tagCraftGlovesSettings m_settings;
    CraftGlovesForm m_form;
    prefsmith::PageBindings m_bindings;
    QString m_caption;
    // The last craft file loaded or saved, proposed by the next file dialog.
    QString m_filePath;
    std::map<CraftGlovesFocus, QLineEdit*> m_edits;
    std::map<Combo, QComboBox*> m_combos;
    std::map<QString, QPushButton*> m_buttons;
    prefsmith::CustomList* m_parts = nullptr;
    // On the list's viewport, which owns them.
    std::map<CraftGlovesColumn, prefsmith::ListCellEditing*> m_cellEditors;
    // The glove drawn at OK; null images before.
    QImage m_knit;
    QImage m_funcLine;
};

}  // namespace velmar
