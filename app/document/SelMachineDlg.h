#pragma once

#include "app/document/MachineChoice.h"
#include "app/document/MachinePluginScan.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvex {

class ApplicationProfile;

// Asks which machine a new pattern is made for: every machine of every
// machine plug-in in the program folder, with the chosen plug-in's
// information page. The plug-ins are scanned when the dialog is first shown
// and stay loaded as long as the dialog lives. Next keeps the choice in the
// profile; Cancel keeps nothing.
//
// The information page is the plug-in's: the dialog destroys it, while it
// still lives, when another machine is chosen and with the dialog, so a
// plug-in holds its page in a QPointer.
class CSelMachineDlg : public QDialog {
public:
    CSelMachineDlg(ApplicationProfile& profile, const QString& programFolder,
                   QWidget* parent = nullptr);
    ~CSelMachineDlg() override;
    CSelMachineDlg(const CSelMachineDlg&) = delete;
    CSelMachineDlg& operator=(const CSelMachineDlg&) = delete;

    // The choice, after Next.
    const QString& machinePath() const { return m_choice.path; }
    const QString& machineName() const { return m_choice.name; }
    int machineType() const { return m_choice.type; }
    // The chosen machine's page; nullptr when the dialog was never shown or
    // the plug-in made none.
    QWidget* infoPage() const { return m_page; }

    // Does nothing while no machine is chosen.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the machines of the scanned plug-ins and shows the page of the
    // one stored last.
    void Populate();
    void OnSelchangeMachine();
    void FitFrameToPage();
    MachinePluginEntry* SelectedEntry() const;
    void DestroyPage();

    ApplicationProfile& m_profile;
    QString m_programFolder;
    QString m_factory;
    std::vector<std::unique_ptr<MachinePluginEntry>> m_entries;
    bool m_populated = false;
    QPointer<QWidget> m_page;
    MachineChoice m_choice;

    QComboBox* m_machines;
    QLineEdit* m_strInfo;
    QGroupBox* m_pageFrame;
    QCheckBox* m_dontAskAgain;
    QPushButton* m_next;
};

}  // namespace tarvex
