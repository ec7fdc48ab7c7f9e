#pragma once

#include "machinebase/templates/TemplatePreview.h"
#include "machinebase/templates/TemplatePreviewPage.h"

class QLineEdit;
class QPushButton;

namespace stitchbed {

// The "File" page of the Template sheet: a template picture file to take
// the template from, with a preview of its picture.
class VEK_EXPORT CPropertyTPF : public CTemplatePreviewPage {
    Q_OBJECT

public:
    explicit CPropertyTPF(CStitchbedType* owner = nullptr, QWidget* parent = nullptr);

    // Asks for the file and previews it. A path that does not exist stays in
    // the box, without a preview, so OK still tries it.
    void OnFileSelect();

    QString m_strFile;

    QPushButton& fileButton() const { return *m_fileButton; }

protected:
    void OnInitDialog() override;

private:
    QLineEdit* m_fileEdit;
    QPushButton* m_fileButton;
};

}  // namespace stitchbed
