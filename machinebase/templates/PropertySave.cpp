/*
 * Builds the page where a template's name, type and options, or a target file, are entered, and
 * keeps its public fields in step with the controls. Edits reach OnChange through signals and are
 * copied into the fields; OnInitDialog and OnFileSelect copy the other way with signals blocked.
 * DoDataExchange does the copying in both directions. OnApply copies once more, then accepts or
 * refuses the page. The type list is filled in OnInitDialog, so the types have to be in place
 * before that runs.
 */
#include "machinebase/templates/PropertySave.h"

#include "language/LanguageHelper.h"
#include "machinebase/templates/TemplateFileChoice.h"
#include "machinebase/templates/TemplatePreview.h"
#include "settings/boxes/Message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace stitchbed {
namespace {

// Sets the object name and hands the same pointer back, so that a widget can be created and named
// inside the constructor's initializer list.
template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

CPropertySave::CPropertySave(const QImage* preview, const std::list<tagTemplateType>* types,
                             QWidget* parent)
    : PropertyPage(u"Save"_qs, parent),
      m_pTypes(types),
      m_typeList(named(new QComboBox(this), u"type"_qs)),
      m_nameEdit(named(new QLineEdit(this), u"name"_qs)),
      m_showAlwaysBox(named(new QCheckBox(CLanguageHelper::GetLangString(u"Show Always"_qs), this),
                            u"showAlways"_qs)),
      m_includeOptionBox(
          named(new QCheckBox(CLanguageHelper::GetLangString(u"Include Option"_qs), this),
                u"includeOption"_qs)),
      m_baseUnitBox(named(new QCheckBox(CLanguageHelper::GetLangString(u"Base Unit"_qs), this),
                          u"baseUnit"_qs)),
      m_picture(named(new CTemplatePreview(this), u"picture"_qs)),
      m_fileEdit(named(new QLineEdit(this), u"file"_qs)),
      m_fileButton(named(new QPushButton(CLanguageHelper::GetLangString(u"..."_qs), this),
                         u"fileButton"_qs)) {
    m_picture->setPicture(preview);
    // Typing is off, so the path comes from the file dialog or from a value already in m_strFile.
    m_fileEdit->setReadOnly(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(CLanguageHelper::GetLangString(u"Type"_qs), this), 0, 0);
    fields->addWidget(m_typeList, 0, 1);
    fields->addWidget(new QLabel(CLanguageHelper::GetLangString(u"Name"_qs), this), 1, 0);
    fields->addWidget(m_nameEdit, 1, 1);
    fields->addWidget(m_showAlwaysBox, 2, 1);
    fields->addWidget(m_includeOptionBox, 3, 1);
    fields->addWidget(m_baseUnitBox, 4, 1);
    // The empty row 5 takes the spare height, which keeps the fields packed at the top.
    fields->setRowStretch(5, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(m_picture, 1);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(CLanguageHelper::GetLangString(u"File"_qs), this));
    file->addWidget(m_fileEdit, 1);
    file->addWidget(m_fileButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(file);

    // These connections exist before OnInitDialog fills the page, which is why the code that sets
    // the controls has to block their signals.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &CPropertySave::OnChange);
    connect(m_fileEdit, &QLineEdit::textChanged, this, &CPropertySave::OnChange);
    connect(m_typeList, &QComboBox::currentIndexChanged, this, &CPropertySave::OnChange);
    for (QCheckBox* box : {m_showAlwaysBox, m_includeOptionBox, m_baseUnitBox}) {
        connect(box, &QCheckBox::toggled, this, &CPropertySave::OnChange);
    }
    connect(m_fileButton, &QPushButton::clicked, this, &CPropertySave::OnFileSelect);
}

void CPropertySave::OnInitDialog() {
    if (m_pTypes != nullptr) {
        // Adding the first item to an empty combo box moves its index from -1 to 0. Unblocked,
        // that would run OnChange, mark the page modified and overwrite preset fields with the
        // still empty controls.
        const QSignalBlocker quiet(m_typeList);
        for (const tagTemplateType& type : *m_pTypes) {
            m_typeList->addItem(type.strName, type.nId);
        }
    }
    // With m_nType at -1 this also takes back the automatic selection of the first item, so the
    // user has to choose a type.
    DoDataExchange(false);
}

// Reads the list itself, not m_nType. The ID is the item data stored by OnInitDialog, so it does
// not depend on the position in the list.
int CPropertySave::GetTypeId() const {
    return m_typeList->currentIndex() < 0 ? 0 : m_typeList->currentData().toInt();
}

bool CPropertySave::OnApply() {
    DoDataExchange(true);
    // A named file ends the checks here, and m_nTypeId is not touched on this path.
    if (!m_strFile.isEmpty()) {
        return true;
    }
    if (m_strName.isEmpty()) {
        prefsmith::Message(u"please input name"_qs, {},
                           prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
        m_nameEdit->setFocus();
        return false;
    }
    if (m_nType < 0) {
        prefsmith::Message(u"please input type"_qs, {},
                           prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
        m_typeList->setFocus();
        return false;
    }
    // The index is 0 or more here, so GetTypeId returns the item data and not its fallback of 0.
    m_nTypeId = GetTypeId();
    return true;
}

// Keeping the fields current on every edit lets OnFileSelect write them all back to the controls
// without losing what was typed.
void CPropertySave::OnChange() {
    SetModified(true);
    DoDataExchange(true);
}

void CPropertySave::OnFileSelect() {
    const QString path = chooseTemplateFile(platform::FileDialogKind::Save, u"TPF"_qs, kTpfPathKey);
    if (path.isEmpty()) {
        return;
    }
    m_strFile = path;
    DoDataExchange(false);
    // The exchange above blocks the signals of the controls it sets, so OnChange is called by hand
    // to mark the page modified.
    OnChange();
}

void CPropertySave::DoDataExchange(bool save) {
    if (save) {
        m_strName = m_nameEdit->text();
        m_nType = m_typeList->currentIndex();
        m_bShowAlways = m_showAlwaysBox->isChecked();
        m_bIncludeOption = m_includeOptionBox->isChecked();
        m_bBaseUnit = m_baseUnitBox->isChecked();
        m_strFile = m_fileEdit->text();
        return;
    }
    // Without the blockers the first setter would run OnChange halfway through: setting the name
    // would copy the list's old index into m_nType before the new one was shown.
    const QSignalBlocker quietName(m_nameEdit);
    const QSignalBlocker quietType(m_typeList);
    const QSignalBlocker quietShowAlways(m_showAlwaysBox);
    const QSignalBlocker quietIncludeOption(m_includeOptionBox);
    const QSignalBlocker quietBaseUnit(m_baseUnitBox);
    const QSignalBlocker quietFile(m_fileEdit);
    m_nameEdit->setText(m_strName);
    m_typeList->setCurrentIndex(m_nType);
    m_showAlwaysBox->setChecked(m_bShowAlways);
    m_includeOptionBox->setChecked(m_bIncludeOption);
    m_baseUnitBox->setChecked(m_bBaseUnit);
    m_fileEdit->setText(m_strFile);
}

}  // namespace stitchbed
