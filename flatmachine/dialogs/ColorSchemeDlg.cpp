/*
 * Runs the colour scheme dialog: a list of scheme files, a grid of their entries, and buttons that
 * save, delete or activate them. Each list entry carries the scheme's name as item data, empty for
 * the default scheme, and file names are made from that data, not from the shown text.
 * LoadScheme() follows a change of selection: it sets which buttons work and copies the file into
 * the grid. Activating stores just the name in the settings, so unsaved grid edits are not part of
 * it.
 */
#include "flatmachine/dialogs/ColorSchemeDlg.h"

#include "flatmachine/canvases/ShapeCanvasSize.h"
#include "flatmachine/dialogs/ColorSchemeFile.h"
#include "flatmachine/dialogs/ColorSchemeGridCtrl.h"

#include "language/LanguageHelper.h"
#include "platform/ini/IniFile.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarSettings.h"
#include "utility/files/FileWrite.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

QString ActiveName() {
    QString name;
    // An empty name stands for the default scheme, as in the list's item data.
    GetVelmarStringParameters(VelmarFileCsf, name);
    return name;
}

}  // namespace

CColorSchemeDlg::CColorSchemeDlg(const stitchbed::ColorItemMap& items, QWidget* parent)
    : QDialog(parent),
      m_schemes(new QComboBox(this)),
      m_grid(new CColorSchemeGridCtrl(items, this)),
      m_apply(new QPushButton(u"Apply"_qs, this)),
      m_delete(new QPushButton(u"Delete"_qs, this)),
      m_save(new QPushButton(u"Save"_qs, this)),
      m_saveAs(new QPushButton(u"Save As"_qs, this)) {
    setWindowTitle(u"Color Scheme"_qs);
    auto* cancel = new QPushButton(u"Cancel"_qs, this);
    for (QWidget* window :
         std::initializer_list<QWidget*>{this, cancel, m_apply, m_delete, m_save, m_saveAs}) {
        prefsmith::SetWindowCaption(window);
    }
    m_grid->setMinimumSize(360, 320);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_apply, m_delete, m_save, m_saveAs}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_schemes, 0, 0);
    layout->addWidget(m_grid, 1, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);

    // activated() is sent for the user's choice but not for setCurrentIndex(), so code that
    // changes the selection calls LoadScheme() itself.
    connect(m_schemes, &QComboBox::activated, this, &CColorSchemeDlg::LoadScheme);
    connect(m_apply, &QPushButton::clicked, this, &CColorSchemeDlg::OnApply);
    connect(m_delete, &QPushButton::clicked, this, &CColorSchemeDlg::OnDeleteScheme);
    connect(m_save, &QPushButton::clicked, this, &CColorSchemeDlg::OnSave);
    connect(m_saveAs, &QPushButton::clicked, this, &CColorSchemeDlg::OnSaveAs);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FillSchemeList();
    LoadScheme();
    // Has to follow LoadScheme(), which enables the button. The scheme selected at the start is
    // the active one, so there is nothing to apply yet.
    m_apply->setEnabled(false);
}

void CColorSchemeDlg::FillSchemeList() {
    m_schemes->clear();
    for (const QString& file : SchemeFiles()) {
        if (file.compare(kDefaultSchemeFile, Qt::CaseInsensitive) == 0) {
            // The default scheme goes to the top wherever its file sorts: A.CSF, VM.CSF and Z.CSF
            // are listed as Default, A, Z.
            m_schemes->insertItem(0, CLanguageHelper::GetLangString(u"Default"_qs), QString());
            continue;
        }
        // Cannot cut too much, as SchemeFiles() returns names with this extension only: "Blue.csf"
        // gives "Blue".
        const QString name = file.first(file.size() - kSchemeExtension.size());
        m_schemes->addItem(name, name);
    }
    // If the active scheme's file is gone the search gives -1, which leaves nothing selected.
    m_schemes->setCurrentIndex(FindSchemeEntry(SchemeNames(), ActiveName()));
}

QStringList CColorSchemeDlg::SchemeNames() const {
    QStringList names;
    for (int entry = 0; entry < m_schemes->count(); ++entry) {
        names << m_schemes->itemData(entry).toString();
    }
    return names;
}

// Keeps two cases apart: no value means no selection, an empty string means the default scheme is
// selected.
std::optional<QString> CColorSchemeDlg::CurrentName() const {
    if (m_schemes->currentIndex() < 0) {
        return std::nullopt;
    }
    return m_schemes->currentData().toString();
}

void CColorSchemeDlg::LoadScheme() {
    const std::optional<QString> name = CurrentName();
    // Delete and Save stay off for the default scheme, so an edited default can be kept only under
    // a new name through Save As.
    const bool ownScheme = name && !name->isEmpty();
    m_delete->setEnabled(ownScheme);
    m_save->setEnabled(ownScheme);
    if (const std::optional<platform::IniFile> file =
            name ? platform::IniFile::read(GetColorSchemeFile(SchemeFileName(*name)))
                 : std::nullopt) {
        // Rows are matched to keys by colour number, not by position. A row whose key is missing
        // or has no comma keeps what it showed, and so does the whole grid when the file cannot be
        // read.
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            if (const std::optional<SchemeEntry> entry =
                    ReadSchemeEntry(*file, m_grid->ColorNumber(row))) {
                m_grid->SetEntry(row, *entry);
            }
        }
    }
    m_apply->setEnabled(true);
}

void CColorSchemeDlg::OnApply() {
    // With nothing selected this activates the default scheme.
    Activate(CurrentName().value_or(QString()));
}

void CColorSchemeDlg::Activate(const QString& name) {
    SetVelmarStringParameters(VelmarFileCsf, name);
    // Stays off until LoadScheme() runs again.
    m_apply->setEnabled(false);
    prefsmith::Message(u"please restart this program"_qs);
}

void CColorSchemeDlg::OnDeleteScheme() {
    const std::optional<QString> name = CurrentName();
    if (!name || name->isEmpty()) {
        return;
    }
    handykit::RemoveFile(GetColorSchemeFile(SchemeFileName(*name)));
    m_schemes->removeItem(m_schemes->currentIndex());
    // Selects the default scheme when it is listed, as that is the first entry.
    m_schemes->setCurrentIndex(0);
    LoadScheme();
    // Comes after LoadScheme(), which would switch Apply on again. Deleting the active scheme
    // makes the default one active, so the settings do not go on naming a removed file.
    if (ActiveName().compare(*name, Qt::CaseInsensitive) == 0) {
        Activate({});
    }
}

void CColorSchemeDlg::OnSave() {
    if (const std::optional<QString> name = CurrentName()) {
        // The result can be ignored because SaveScheme() reports a failure itself.
        SaveScheme(SchemeFileName(*name));
    }
}

bool CColorSchemeDlg::SaveScheme(const QString& fileName) {
    QDir().mkpath(SchemeFolder());
    const QString path = GetColorSchemeFile(fileName);
    // Starting from the existing file keeps keys that belong to no row of the grid; without a
    // readable file it starts empty.
    platform::IniFile file = platform::IniFile::read(path).value_or(platform::IniFile());
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        WriteSchemeEntry(file, m_grid->ColorNumber(row), m_grid->Entry(row));
    }
    QString problem;
    if (file.write(path, &problem)) {
        return true;
    }
    // Passing both texts to one arg() call replaces the markers in a single pass, so a "%2" within
    // the path is left alone.
    prefsmith::Message(CLanguageHelper::GetLangString(u"The file %1 could not be saved:\n%2"_qs)
                           .arg(path, problem),
                       {}, prefsmith::MB_OK | prefsmith::MB_ICONERROR);
    return false;
}

// The save dialog asked before replacing the file it was shown; a file of
// that name in the scheme folder, when another folder was chosen, is asked
// for here.
bool CColorSchemeDlg::MayReplace(const QString& chosenPath, const QString& fileName) {
    const QFileInfo target(GetColorSchemeFile(fileName));
    if (!target.exists() || QFileInfo(chosenPath) == target) {
        return true;
    }
    return prefsmith::MessageOkCancel(
        CLanguageHelper::GetLangString(u"The scheme %1 already exists. Replace it?"_qs)
            .arg(target.completeBaseName()),
        this);
}

// Takes only a name from the chosen path; the file itself goes to the scheme folder, whichever
// folder was picked.
void CColorSchemeDlg::OnSaveAs() {
    const QString filter = CLanguageHelper::GetLangString(u"CSF Files"_qs) + u" (*"_qs +
                           kSchemeExtension.toString() + u')';
    const QString chosen = platform::presentFileDialog({.kind = platform::FileDialogKind::Save,
                                                        .filter = filter,
                                                        .defaultSuffix = u"CSF"_qs,
                                                        .folder = SchemeFolder()});
    std::optional<QString> name = chosen.isEmpty() ? std::nullopt : SchemeNameToSave(chosen);
    // Reached when the dialog was cancelled and when the name is unusable, such as the default
    // scheme's.
    if (!name) {
        return;
    }
    // A listed scheme keeps the spelling of its file.
    int entry = FindSchemeEntry(SchemeNames(), *name);
    if (entry >= 0) {
        // Typing "blue" while "Blue" is listed saves to Blue.CSF instead of adding a second entry.
        // The default entry cannot match, since its name is empty and the typed one is not.
        name = m_schemes->itemData(entry).toString();
    }
    // The question comes before the write, and a refusal or a failed write leaves the list as it
    // was.
    if (!MayReplace(chosen, SchemeFileName(*name)) || !SaveScheme(SchemeFileName(*name))) {
        return;
    }
    if (entry < 0) {
        // A new scheme goes to the end of the list; name order returns when the list is next
        // filled.
        m_schemes->addItem(*name, *name);
        entry = m_schemes->count() - 1;
    }
    m_schemes->setCurrentIndex(entry);
    LoadScheme();
}

}  // namespace velmar
