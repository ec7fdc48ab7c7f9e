#pragma once

#include "flatmachine/craft/CraftCxForm.h"
#include "flatmachine/craft/CraftCxPattern.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/CraftCxValidation.h"
#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"
#include "flatmachine/craft/files/CraftCxFile.h"
#include "flatmachine/craft/grids/CraftCxTabWnd.h"
#include "flatmachine/craft/imports/PlainweftCraft.h"
#include "flatmachine/craft/imports/ZdfCraftImport.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"
#include "settings/pages/PageBindings.h"

#include <QDialog>

#include <list>
#include <map>
#include <span>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmar {

class CCraftCxCycleGridCtrl;
class CCraftCxDiagramFrame;
class CCraftCxGridCtrl;
class CVelmarType;

// "Craft Bill": a garment piece described by its numbers, from which the
// pattern's knit, intarsia, jacquard and function-line canvases are made. The
// dialog shows the craft bill's form and hands each input to it; OK makes the
// final pattern, whose copies and yarn places the caller then takes.
class CCraftCxDlg final : public QDialog {
    Q_OBJECT

public:
    // The grid tabs, in their first order.
    enum Tab { LeftBody, RightBody, LeftNeck, RightNeck, Cycle, TabCount };

    explicit CCraftCxDlg(CVelmarType& machine, QWidget* parent = nullptr);
    ~CCraftCxDlg() override;

    const CraftCxForm& Form() const { return m_form; }
    const CraftCxPattern& Pattern() const { return m_pattern; }
    const tagCraftCxSettings& Settings() const { return m_settings; }

    // After OK: copies of the pattern's bitmaps for the document, and the
    // carriers' start sides.
    void GetBitmapList(std::list<stitchbed::BitmapInfoTag>& bitmaps) const;
    void GetYarnPlaces(std::span<std::uint8_t, CraftCxPattern::kYarnPlaces> places) const;

    // The controls, for the tests that work the dialog as a user does.
    QLineEdit& Edit(CraftCxControl control) const;
    QLineEdit& StartNeedlesEdit() const { return *m_startNeedles; }
    QLineEdit& DensityEdit(bool vertical) const {
        return vertical ? *m_densityVert : *m_densityHorz;
    }
    QCheckBox& Check(CraftCxControl control) const;
    QCheckBox& PullBoardCheck() const { return *m_pullBoard; }
    QCheckBox& SymmetryCheck(bool body) const { return body ? *m_symmetryBody : *m_symmetryNeck; }
    QCheckBox& KeepKnitCheck() const { return *m_keepKnit; }
    CCraftCxDiagramFrame& DiagramFrame() const { return *m_diagram; }
    QLabel& ReadOut(CraftCxOutline::ReadOutPlace place) const { return *m_readOuts.at(place); }
    QComboBox& RibbingKindCombo() const { return *m_ribbingKind; }
    QComboBox& NeckKindCombo() const { return *m_neckKind; }
    QComboBox& SideCombo() const { return *m_side; }
    QWidget& ControlOf(CraftCxControl control) const { return *m_controls.at(control); }
    QLabel& SystemLabel() const { return *m_system; }
    CCraftCxTabWnd& Tabs() const { return *m_tabs; }
    QWidget& TabPage(Tab tab) const { return *m_tabPages.at(tab); }
    QPushButton& Button(const QString& baseText) const;
    CCraftCxGridCtrl& Grid(CraftCxPart part) const { return *m_grids.at(part); }
    CCraftCxCycleGridCtrl& CycleGrid() const { return *m_cycleGrid; }

    // The rows of the four parts and their cycles.
    CraftCxPartRows& Parts() { return m_parts; }
    // The totals of the parts for the fields as the controls show them.
    CraftCxTotals Totals();

    void OnNew();
    void OnAdvanced();
    // "Check": the piece's figures in a new floating window, which stores
    // its last place when it closes.
    void OnCheck();
    void OnClosePopupWindow(QPoint position);
    // The piece's outline in the frame beside the grids, with the current
    // row's steps in red and its figures under the grids.
    void RedrawDiagram();
    // "Diagram": the outline at a larger size; nothing without a piece.
    void ShowDiagram();
    // "Contour": the pattern becomes the piece's outline alone, after the
    // entries are kept in DEFAULT.CXC. Nothing without a piece or when the
    // knit canvas is too small for it.
    void OnContour();
    // The pattern drawn without committing, in the "Preview" dialog.
    void OnPreview();
    // The machine-type dialog; its system and pull board become the craft
    // bill's.
    void OnSystem();

    // The Load menu and "Save": craft files (.CXC) chosen in a file dialog,
    // parameter files (.CXP) for the advanced settings alone.
    void LoadCraftFile(bool withParameters);
    void SaveCraftFile();
    void ExportParameters();
    void ImportParameters();
    // A craft file read whole before anything changes; with `withParameters`
    // its settings block also goes to the store. Says why it failed.
    bool ReadCraftFile(const QString& path, bool withParameters);
    bool WriteCraftFile(const QString& path);

    // The imports of other craft programs' files (.ZDF with its pictures,
    // .B2H), chosen in a file dialog, into a new craft bill. A .ZDF file's
    // pictures are kept until OK hands them over with the pattern.
    void LoadPlainweftCraft();
    void LoadZdfCraft();
    void LoadB2hCraft();
    // False, after telling the user, when the file could not be read.
    bool ReadZdfCraft(const QString& path);
    bool ReadB2hCraft(const QString& path);
    const ZdfPictures& ImportedPictures() const { return m_zdfPictures; }
    // A Plainweft piece from its document's text: a standard outline fills
    // the craft bill, another one, if the user wants it, ends the dialog
    // with its outline as the knit picture. False, after telling the user
    // why, when nothing was taken.
    bool ImportPlainweftText(const QString& text);

    // OK: the final pattern.
    void accept() override;
    void reject() override;

protected:
    // Becoming the active window opens the editor of the front grid.
    void changeEvent(QEvent* event) override;

private:
    // The totals of the fields as they are, without reading the controls.
    CraftCxTotals FieldTotals();
    // The part whose grid is in front; nothing for the cycle page.
    std::optional<CraftCxPart> ActivePart() const;
    std::optional<CraftCxOutline> DrawOutline();
    void DrawContour(const tagCraftCxPieceGeometry& geometry);
    // The pattern from the fields as they stand; the fields stay as they are.
    CraftCxGenerateResult Generate(bool final);
    // The craft bill in the last dialog, DEFAULT.CXC; failures pass silently.
    void LoadDefaultCraft();
    void SaveDefaultCraft();
    CraftCxBill Bill();
    void ShowBill(const CraftCxBill& bill);
    void ReloadSettings();
    void ShowPath(const QString& path);
    // The imported rows of the body parts and, with neck parts, of the neck
    // parts; the right ones only when that part is not symmetric.
    void LoadImportedRows(const std::array<std::vector<tagCraftCx10DataRow>, PartCount>& parts);
    bool HandOverPlainweftOutline(const PlainweftPiece& piece);
    // Replaces the rows of `part` by `rows`.
    void SetGridRowList(CraftCxPart part, const std::vector<tagCraftCx10DataRow>& rows);
    void BuildLoadMenu(QPushButton& load);
    void BuildFields(QGridLayout& grid);
    QWidget* BuildCentre();
    void BuildGrids();
    // A part in use whose cycles repeat past the expanded order's room
    // refuses OK with a message.
    bool CheckExpandedRows();
    // Shows the first failed check of `check` and moves the focus to its control.
    bool Passes(std::optional<CraftCxCheckFailure> (*check)(const CraftCxValidationInput&));
    QWidget* BuildRight();
    QWidget* BuildButtons();
    QGroupBox* BuildMarkGroup();
    QLineEdit* AddNumber(int& field, bool negatives = false);
    QCheckBox* AddCheck(const QString& baseText, int& field);
    QComboBox* AddCombo(int& field);
    QPushButton* AddButton(const QString& baseText);
    void ConnectRules();
    // Takes the controls into the fields, applies `rule` and shows the result.
    void Apply(void (CraftCxForm::*rule)());
    void ShowForm();
    void UpdateSystemName();
    // Enables `widget` by the form's rule for `control`.
    template <typename Widget>
    Widget* Track(CraftCxControl control, Widget* widget) {
        m_controls[control] = widget;
        return widget;
    }

    CVelmarType& m_machine;
    tagCraftCxSettings m_settings;
    CraftCxPattern m_pattern;
    CraftCxForm m_form;
    CraftCxPartRows m_parts;
    prefsmith::PageBindings m_bindings;
    std::map<CraftCxControl, QWidget*> m_controls;
    std::map<QString, QPushButton*> m_buttons;
    QString m_caption;
    // Where the next check window opens.
    QPoint m_checkPoint;
    // The last craft file loaded or saved, proposed by the next file dialog.
    QString m_filePath;
    // The pictures of the last .ZDF import, handed over at OK.
    ZdfPictures m_zdfPictures;

    QCheckBox* m_pullBoard = nullptr;
    QLabel* m_system = nullptr;
    QLineEdit* m_startNeedles = nullptr;
    QLineEdit* m_needlesOffset = nullptr;
    QComboBox* m_ribbingKind = nullptr;
    QComboBox* m_knitKind = nullptr;
    QComboBox* m_ribbingSide = nullptr;
    QCheckBox* m_joinLycar = nullptr;
    QComboBox* m_neckKind = nullptr;
    QComboBox* m_side = nullptr;
    QCheckBox* m_symmetryBody = nullptr;
    QCheckBox* m_symmetryNeck = nullptr;
    QCheckBox* m_keepKnit = nullptr;
    QLineEdit* m_densityVert = nullptr;
    QLineEdit* m_densityHorz = nullptr;
    CCraftCxTabWnd* m_tabs = nullptr;
    CCraftCxDiagramFrame* m_diagram = nullptr;
    std::array<QLabel*, CraftCxOutline::ReadOutCount> m_readOuts{};
    std::array<QWidget*, TabCount> m_tabPages{};
    std::array<CCraftCxGridCtrl*, PartCount> m_grids{};
    CCraftCxCycleGridCtrl* m_cycleGrid = nullptr;
};

}  // namespace velmar
