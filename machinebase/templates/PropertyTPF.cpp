/*
 * Lets the user pick a template picture file and previews it. The button runs OnFileSelect, which
 * stores the path, has the owner read the file's bitmaps and passes them to the preview inherited
 * from the base page. The path stays in m_strFile for the code that opened the sheet.
 */
#include "machinebase/templates/PropertyTPF.h"

#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateFileChoice.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stitchbed {

CPropertyTPF::CPropertyTPF(CStitchbedType* owner, QWidget* parent)
    : CTemplatePreviewPage(u"File"_qs, owner, parent),
      m_fileEdit(new QLineEdit(this)),
      m_fileButton(new QPushButton(CLanguageHelper::GetLangString(u"..."_qs), this)) {
    m_fileEdit->setObjectName(u"file"_qs);
    m_fileEdit->setReadOnly(true);
    m_fileButton->setObjectName(u"fileButton"_qs);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(CLanguageHelper::GetLangString(u"File"_qs), this), 0, 0);
    layout->addWidget(m_fileEdit, 0, 1);
    layout->addWidget(m_fileButton, 0, 2);
    layout->addWidget(&previewFrame(), 1, 0, 1, 3);
    layout->setRowStretch(1, 1);
    connect(m_fileButton, &QPushButton::clicked, this, &CPropertyTPF::OnFileSelect);
}

void CPropertyTPF::OnInitDialog() {
    // Field and box are cleared together, so the page starts without a file and the path shown
    // matches the one stored.
    m_strFile.clear();
    m_fileEdit->clear();
}

void CPropertyTPF::OnFileSelect() {
    const QString path = chooseTemplateFile(platform::FileDialogKind::Open, u"TPF"_qs, kTpfPathKey);
    if (path.isEmpty()) {
        return;
    }
    m_strFile = path;
    m_fileEdit->setText(path);
    if (!QFileInfo::exists(path)) {
        // Otherwise the preview would go on showing the picture of the file chosen before.
        ClearPicture();
        return;
    }
    std::list<BitmapInfoTag> bitmaps;
    m_pOwner->GetBitmapFromTPF(m_strFile, bitmaps, false);
    ShowPicture(bitmaps);
    SetModified(true);
}

}  // namespace stitchbed
