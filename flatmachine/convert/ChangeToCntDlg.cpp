/*
 * Lets the user name the files to convert, singly or as a folder, and hands them out one at a
 * time. The file list and the folder are alternatives: choosing one clears the other. GetNextFile
 * builds a ConversionSources from both fields on its first call and keeps it, so indexes stay
 * steady through a run; whatever changes a field must drop it through ForgetSources. Sources are
 * meant to be fetched after accept, which checks the fields and quotes a bare path.
 */
#include "flatmachine/convert/ChangeToCntDlg.h"

#include "flatmachine/convert/ConversionSources.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/groups/MainSettings.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr qsizetype kShortestFolder = 4;
// A quoted "a.CNT" has exactly 7 characters, its quotes counted.
constexpr qsizetype kShortestFileList = 7;
// A radio index, not a count of systems: 1 is "System 2".
constexpr int kInitialSystem = 1;
constexpr std::array<QStringView, 3> kSystemNames{u"System 1", u"System 2", u"System 3"};

QPushButton* BrowseButton(QWidget* parent) {
    auto* button = new QPushButton(u"..."_qs, parent);
    // Qt makes push buttons in a dialog auto-default, so Enter could otherwise press a browse
    // button instead of OK.
    button->setAutoDefault(false);
    // A browse button is as narrow as its dots allow.
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) * 4);
    return button;
}

}  // namespace

CChangeToCntDlg::CChangeToCntDlg(QWidget* parent)
    : QDialog(parent), m_fileList(new QLineEdit(this)), m_folder(new QLineEdit(this)) {
    setWindowTitle(Translated(u"Change To CNT File"_qs));
    m_fileList->setMinimumWidth(360);
    auto* chooseFiles = BrowseButton(this);
    connect(chooseFiles, &QPushButton::clicked, this, &CChangeToCntDlg::ChooseFiles);
    auto* chooseFolder = BrowseButton(this);
    connect(chooseFolder, &QPushButton::clicked, this, &CChangeToCntDlg::ChooseFolder);
    // Typing a name by hand changes what the run converts too.
    connect(m_fileList, &QLineEdit::textEdited, this, &CChangeToCntDlg::ForgetSources);
    connect(m_folder, &QLineEdit::textEdited, this, &CChangeToCntDlg::ForgetSources);

    auto* names = new QGridLayout;
    names->addWidget(new QLabel(Translated(u"File"_qs), this), 0, 0);
    names->addWidget(m_fileList, 0, 1);
    names->addWidget(chooseFiles, 0, 2);
    names->addWidget(new QLabel(Translated(u"Dir"_qs), this), 1, 0);
    names->addWidget(m_folder, 1, 1);
    names->addWidget(chooseFolder, 1, 2);

    auto* compile = new QGroupBox(Translated(u"Compile"_qs), this);
    auto* radios = new QHBoxLayout(compile);
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i] = new QRadioButton(Translated(kSystemNames[i].toString()), compile);
        radios->addWidget(m_systems[i]);
    }
    // Needs the radios made above. They share one parent, so checking one unchecks the others,
    // which System() counts on.
    SetSystem(kInitialSystem);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(compile);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

// Defined here, where ConversionSources is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CChangeToCntDlg::~CChangeToCntDlg() = default;

QString CChangeToCntDlg::FileList() const {
    return m_fileList->text();
}

QString CChangeToCntDlg::Folder() const {
    return m_folder->text();
}

int CChangeToCntDlg::System() const {
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return kInitialSystem;
}

void CChangeToCntDlg::SetSystem(int system) {
    // at() throws for an index outside 0 to 2; a negative one turns into a huge unsigned value and
    // throws too.
    m_systems.at(static_cast<std::size_t>(system))->setChecked(true);
}

void CChangeToCntDlg::ChooseFiles() {
    platform::FileRequest request{.kind = platform::FileDialogKind::OpenMany,
                                  .filter = Translated(u"Knit CNT Files"_qs) + u" (*.CNT *.001)"_qs,
                                  .defaultSuffix = u"CNT"_qs};
    GetMainStringParameters(MainChangePath, request.folder);
    const QStringList chosen = platform::presentFilesDialog(request);
    if (chosen.isEmpty()) {
        return;
    }
    QString list;
    for (const QString& path : chosen) {
        // No separator goes between entries: two files give "a.CNT""b.CNT", the form QuotedEntries
        // takes apart.
        list += u'"' + path + u'"';
    }
    SetMainStringParameters(MainChangePath, QFileInfo(chosen.back()).absolutePath() + u'/');
    m_fileList->setText(list);
    m_folder->clear();
    ForgetSources();
}

void CChangeToCntDlg::ChooseFolder() {
    QString folder =
        platform::presentFileDialog({.kind = platform::FileDialogKind::Folder,
                                     .caption = Translated(u"please select destination path"_qs)});
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    m_folder->setText(folder);
    // A list left here would win over the folder, as ConversionSources turns to the folder only
    // when the list is empty.
    m_fileList->clear();
    ForgetSources();
}

std::optional<QString> CChangeToCntDlg::GetNextFile(int index) {
    if (!m_sources) {
        m_sources = std::make_unique<ConversionSources>(FileList(), Folder());
    }
    return m_sources->GetNextFile(index);
}

void CChangeToCntDlg::accept() {
    const QString list = FileList();
    if (Folder().size() < kShortestFolder && list.size() < kShortestFileList) {
        prefsmith::Message(u"please select knit file..."_qs);
        return;
    }
    // A bare path is quoted whole, spaces included, because text outside quotes yields no source.
    // Text that has a quote is left as typed.
    if (!list.isEmpty() && !list.contains(u'"')) {
        m_fileList->setText(u'"' + list + u'"');
    }
    ForgetSources();
    QDialog::accept();
}

// setText does not emit textEdited, so code that sets a field calls this itself; typing reaches it
// through the signal.
void CChangeToCntDlg::ForgetSources() {
    m_sources.reset();
}

}  // namespace velmar
