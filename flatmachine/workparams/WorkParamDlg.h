#pragma once

#include "compiler/workparams/WorkParams.h"
#include "flatmachine/workparams/WorkFiles.h"
#include "machinebase/action/BaseActionPage.h"

class QLineEdit;
class QPushButton;

namespace velmar {

class CVelmarType;

// The "Work Parameters" work page of a flat-machine document: the start
// needle, the editors of the five tables, the defaults, the work files, and
// the page's part of the document. The machine type's work parameters are
// the master copy; the page keeps its own copy, refreshed from them before
// each edit. Every change the user makes marks the document modified.
class CWorkParamDlg final : public stitchbed::CBaseActionPage {
    Q_OBJECT

public:
    Q_INVOKABLE explicit CWorkParamDlg(QWidget* parent = nullptr);

    void SetOwnerMachine(stitchbed::CStitchbedType* machine) override;
    // The start needle, the stitch table, the four byte tables and the yarn
    // stops, 1282 bytes. Documents before version 0x106 hold 32 stitch rows
    // of 8 values, before 0x102 24 of them.
    void Serialize(platform::ArchiveWriter& archive, std::uint32_t version) override;
    void Serialize(platform::ArchiveReader& archive, std::uint32_t version) override;

    // Load...: a work file into the machine's work parameters.
    void OnLoadWorkFile();
    void OnSaveWorkFile();
    // Runs the editor of table type 0 (stitches) to 4 (speeds).
    void OnEditTable(int tableType);
    void OnDefault();
    // "Yarn Positions Setting": the yarn stop dialog over `dialogParent` on
    // the page's copy; its Save gives the owner the table and marks the
    // document modified.
    void OnYarnPositions(QWidget* dialogParent = nullptr);

    const compile::tagWorkParamData& PageValues() const { return m_workParam; }
    const WorkFiles& Files() const { return m_files; }
    QLineEdit& StartNeedleEdit() const { return *m_startNeedle; }
    // The button of table type 0 to 4, 5 for the yarn positions.
    QPushButton& TableButton(int index) const;

private:
    CVelmarType* Owner() const;
    // The owner's work parameters into the page's copy.
    void TakeOwnerValues();
    // The page's copy into the owner's work parameters.
    void GiveOwnerValues();
    void ShowValues();
    // The start-needle field into both copies of the work parameters.
    void TakeStartNeedle();
    void OnStartNeedleEdited();
    void SetModified();

    compile::tagWorkParamData m_workParam;
    WorkFiles m_files;
    QLineEdit* m_startNeedle;
    std::vector<QPushButton*> m_tableButtons;
};

}  // namespace velmar
