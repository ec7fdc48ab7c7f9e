#pragma once

#include "machinebase/templates/TemplatePreview.h"
#include "machinebase/templates/TemplatePreviewPage.h"
#include "machinebase/templates/TemplateRecords.h"

#include <list>
#include <vector>

namespace prefsmith {
class CustomList;
}
class QComboBox;
class QPushButton;

namespace stitchbed {

// The "Select" page of the Template sheet, the template browser: the
// templates of the chosen type, a preview of the one selected, and the
// commands that delete templates and export and import template files.
class VEK_EXPORT CPropertyOther : public CTemplatePreviewPage {
    Q_OBJECT

public:
    // Commands of the row menu and of the Import and Export menus.
    static constexpr int kDelete = 32779;
    static constexpr int kImportAppend = 32780;
    static constexpr int kImportClear = 32781;
    static constexpr int kExportAll = 32782;
    static constexpr int kExportType = 32783;
    static constexpr int kExportSelect = 32784;

    explicit CPropertyOther(CStitchbedType* owner = nullptr, QWidget* parent = nullptr);

    // The item data of the selected type; 0 when none is selected.
    int GetTypeId() const;

    void OnTypeChanged();
    void OnListItemChange();
    // Deletes every selected template, without asking.
    void OnTemplateDelete();
    // `command` is the one chosen from the menu; 0 for none.
    void OnExport(int command);
    void OnImport(int command);

    // The template chosen in the list; -1 for none.
    int m_nTemplateId = -1;
    // The selected index of the type list; -1 for none.
    int m_nType = -1;

    QComboBox& typeList() const { return *m_cbType; }
    prefsmith::CustomList& templateList() const { return *m_list; }

protected:
    void OnInitDialog() override;

private:
    void DisplayTemplate(int typeId);
    void OnListItemPopup(const QPoint& position);
    void ClearChoice();
    // The IDs of the selected rows, in list order.
    std::vector<std::int64_t> selectedIds() const;

    prefsmith::CustomList* m_list;
    QComboBox* m_cbType;
    QPushButton* m_btnImport;
    QPushButton* m_btnExport;
    std::list<tagTemplateType> m_types;
};

}  // namespace stitchbed
