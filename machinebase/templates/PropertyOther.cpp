/*
 * Runs a page that lists the templates of one type, previews the chosen one, and deletes, imports
 * and exports through the owner. Picking a type refills the list; selecting rows sets
 * `m_nTemplateId` and the preview. Refills are silent, so the chosen id and its picture outlast
 * them until the selection changes or ClearChoice runs. Delete and the Select export work on the
 * selected rows, while `m_nTemplateId` decides whether the popup opens. OnInitDialog has to run
 * first, as it fills the type box.
 */
#include "machinebase/templates/PropertyOther.h"

#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/boxes/Message.h"
#include "settings/controls/CustomList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace stitchbed {
namespace {

// Column 0 keeps the template id under this role, so selectedIds need not parse the shown text.
constexpr int kIdRole = Qt::UserRole;

// Each action carries its command number as data, which the triggered handlers read back, so the
// translated text plays no part in the dispatch.
QMenu* commandMenu(QWidget* owner, std::initializer_list<std::pair<QString, int>> commands) {
    auto* menu = new QMenu(owner);
    for (const auto& [text, command] : commands) {
        menu->addAction(CLanguageHelper::GetLangString(text))->setData(command);
    }
    return menu;
}

}  // namespace

CPropertyOther::CPropertyOther(CStitchbedType* owner, QWidget* parent)
    : CTemplatePreviewPage(u"Select"_qs, owner, parent),
      m_list(new prefsmith::CustomList(0, 2, this)),
      m_cbType(new QComboBox(this)),
      m_btnImport(new QPushButton(CLanguageHelper::GetLangString(u"Import"_qs), this)),
      m_btnExport(new QPushButton(CLanguageHelper::GetLangString(u"Export"_qs), this)) {
    m_cbType->setObjectName(u"type"_qs);
    m_list->setObjectName(u"templates"_qs);
    m_list->setLookOptions({true, false});
    m_list->setHorizontalHeaderLabels({u"#"_qs, CLanguageHelper::GetLangString(u"Name"_qs)});
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Without this policy customContextMenuRequested is not emitted and the popup never opens.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    QMenu* importMenu =
        commandMenu(this, {{u"Append"_qs, kImportAppend}, {u"Clear"_qs, kImportClear}});
    QMenu* exportMenu = commandMenu(
        this, {{u"All"_qs, kExportAll}, {u"Type"_qs, kExportType}, {u"Select"_qs, kExportSelect}});
    m_btnImport->setMenu(importMenu);
    m_btnExport->setMenu(exportMenu);

    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(CLanguageHelper::GetLangString(u"Type"_qs), this));
    type->addWidget(m_cbType, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnExport);
    buttons->addWidget(m_btnImport);
    auto* layout = new QGridLayout(this);
    layout->addLayout(type, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addWidget(&previewFrame(), 0, 1, 2, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    connect(m_cbType, &QComboBox::currentIndexChanged, this, &CPropertyOther::OnTypeChanged);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CPropertyOther::OnListItemChange);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CPropertyOther::OnListItemPopup);
    connect(importMenu, &QMenu::triggered, this,
            [this](QAction* action) { OnImport(action->data().toInt()); });
    connect(exportMenu, &QMenu::triggered, this,
            [this](QAction* action) { OnExport(action->data().toInt()); });
}

void CPropertyOther::OnInitDialog() {
    if (m_pOwner == nullptr) {
        return;
    }
    m_pOwner->GetTemplateType(m_types);
    // The first item added to an empty combo box becomes current and signals, which would load a
    // list before the user has picked a type.
    const QSignalBlocker quiet(m_cbType);
    for (const tagTemplateType& type : m_types) {
        m_cbType->addItem(type.strName, type.nId);
    }
    // Starting with no type makes the first pick count as a change, even when it is the top entry.
    m_cbType->setCurrentIndex(-1);
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, width / 5);
}

// Answers 0 when no type is chosen; OnExport tests the index first so that this 0 is not taken for
// a type.
int CPropertyOther::GetTypeId() const {
    return m_cbType->currentIndex() < 0 ? 0 : m_cbType->currentData().toInt();
}

// Delete and import also call this to read the list again. Without a chosen type the list is left
// as it is.
void CPropertyOther::OnTypeChanged() {
    m_nType = m_cbType->currentIndex();
    if (m_nType >= 0) {
        DisplayTemplate(GetTypeId());
    }
}

void CPropertyOther::DisplayTemplate(int typeId) {
    // Refilling the list is no choice of the user's: the choice stays.
    const QSignalBlocker quiet(m_list);
    m_list->setRowCount(0);
    // An id that is not among the types read by OnInitDialog leaves the list empty, and the owner
    // is not asked.
    const bool known =
        std::any_of(m_types.begin(), m_types.end(),
                    [typeId](const tagTemplateType& type) { return type.nId == typeId; });
    std::list<tagTemplateInfo> names;
    if (!known || m_pOwner == nullptr || !m_pOwner->GetTemplateName(typeId, names, true)) {
        return;
    }
    for (const tagTemplateInfo& name : names) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        auto* number = new QTableWidgetItem(QString::number(name.nId));
        number->setData(kIdRole, name.nId);
        m_list->setItem(row, 0, number);
        m_list->setItem(row, 1, new QTableWidgetItem(name.strName));
    }
}

// The selection model promises no row order, so the rows are sorted: 4 and 1 yield the id of row
// 1, then that of row 4. OnListItemChange relies on this to preview the topmost one.
std::vector<std::int64_t> CPropertyOther::selectedIds() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::int64_t> ids;
    for (const int row : rows) {
        ids.push_back(m_list->item(row, 0)->data(kIdRole).toLongLong());
    }
    return ids;
}

void CPropertyOther::OnListItemChange() {
    const std::vector<std::int64_t> ids = selectedIds();
    // A negative id counts as no choice; cast to unsigned below, -1 would turn into a huge id.
    if (ids.empty() || ids.front() < 0) {
        ClearChoice();
        return;
    }
    m_nTemplateId = static_cast<int>(ids.front());
    // A template that cannot be read leaves no preview but stays chosen.
    std::list<BitmapInfoTag> bitmaps;
    m_pOwner->TemplateSelect(static_cast<std::uint32_t>(m_nTemplateId), bitmaps, false);
    ShowPicture(bitmaps);
}

void CPropertyOther::ClearChoice() {
    m_nTemplateId = -1;
    ClearPicture();
}

void CPropertyOther::OnListItemPopup(const QPoint& position) {
    if (m_nTemplateId < 0) {
        return;
    }
    QMenu menu;
    menu.addAction(CLanguageHelper::GetLangString(u"Delete"_qs), this,
                   &CPropertyOther::OnTemplateDelete);
    // The position is relative to the viewport, not the screen. exec returns only after the menu
    // has closed, so the menu can live on the stack.
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

void CPropertyOther::OnTemplateDelete() {
    if (m_nTemplateId < 0) {
        return;
    }
    // Takes in every selected row, not just the previewed one. The ids are copied out before the
    // first delete.
    for (const std::int64_t id : selectedIds()) {
        if (id >= 0) {
            m_pOwner->TemplateDelete(static_cast<std::uint32_t>(id));
        }
    }
    // Needed because the refill blocks the list's signals: nothing else would drop the deleted id
    // and its picture.
    ClearChoice();
    OnTypeChanged();
}

// Returns without a message when Type or Select has nothing to work on. An unknown command reports
// failure, as `exported` stays false.
void CPropertyOther::OnExport(int command) {
    bool exported = false;
    switch (command) {
        case kExportAll:
            exported = m_pOwner->TemplateExport(-1, nullptr);
            break;
        case kExportType:
            if (m_cbType->currentIndex() < 0) {
                return;
            }
            exported = m_pOwner->TemplateExport(GetTypeId(), nullptr);
            break;
        case kExportSelect: {
            const std::vector<std::int64_t> ids = selectedIds();
            if (ids.empty()) {
                return;
            }
            // Passes -1 as the type, just as All does; the list of ids is what tells the two
            // apart.
            exported = m_pOwner->TemplateExport(-1, &ids);
            break;
        }
        default:
            break;
    }
    prefsmith::Message(exported ? u"export success!"_qs : u"export failure!"_qs);
}

void CPropertyOther::OnImport(int command) {
    if (command != kImportAppend && command != kImportClear) {
        return;
    }
    if (m_pOwner->TemplateImport(command == kImportClear)) {
        prefsmith::Message(u"import success!"_qs);
        // Reads the list again so that it shows what the import changed in the chosen type.
        OnTypeChanged();
    }
}

}  // namespace stitchbed
