#pragma once

#include "machinebase/templates/TemplateRecords.h"
#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

#include <QString>

#include <list>

class QCheckBox;
class QComboBox;
class QImage;
class QLineEdit;
class QPushButton;

namespace stitchbed {

class CTemplatePreview;

// The "Save" page: the name, type and options of a template being saved,
// or the template picture file it goes into instead, beside a preview of
// the template. The fields hold the answers once the page was applied.
class VEK_EXPORT CPropertySave : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    // `preview` and `types` belong to the caller and must outlive the page.
    explicit CPropertySave(const QImage* preview = nullptr,
                           const std::list<tagTemplateType>* types = nullptr,
                           QWidget* parent = nullptr);

    // The ID of the chosen type; 0 when none is chosen.
    int GetTypeId() const;

    // A page that names a file needs neither name nor type; otherwise a
    // missing name, then a missing type, is told and refused.
    bool OnApply() override;

    QString m_strName;
    // The index of the chosen type in the list; -1 for none.
    int m_nType = -1;
    // Set when the page is applied; -1 until then or when a file is named.
    int m_nTypeId = -1;
    bool m_bShowAlways = false;
    bool m_bBaseUnit = false;
    bool m_bIncludeOption = false;
    QString m_strFile;

protected:
    void OnInitDialog() override;

private:
    void OnChange();
    void OnFileSelect();
    // Moves the controls' values into the fields (`save`) or back.
    void DoDataExchange(bool save);

    const std::list<tagTemplateType>* m_pTypes;
    QComboBox* m_typeList;
    QLineEdit* m_nameEdit;
    QCheckBox* m_showAlwaysBox;
    QCheckBox* m_includeOptionBox;
    QCheckBox* m_baseUnitBox;
    CTemplatePreview* m_picture;
    QLineEdit* m_fileEdit;
    QPushButton* m_fileButton;
};

}  // namespace stitchbed
