/*
 * Edits a copy of the areas through a list and one set of controls that shows a single area at a
 * time. Line n of the list stands for element n of m_areas, so both have to grow and shrink
 * together. m_nCurrent ties the controls to an area: it is stored before another line takes over
 * and set to -1 whenever the controls belong to none. The caller takes the areas back only after
 * OK, so Cancel drops the edits.
 */
#include "flatmachine/commands/BuoyancyLineDlg.h"

#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/commands/FloatLineAreas.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/controls/CustomList.h"
#include "settings/controls/OkCancelButtons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstddef>
#include <utility>

namespace velmar {
namespace {

const QString kIntarsia = u"VIEW_TYPE_INTARSIA"_qs;
constexpr int kListWidth = 390;
constexpr int kCarrierButtonSide = 30;

std::size_t ListIndex(int index) {
    return static_cast<std::size_t>(index);
}

// Leaving out the editable flag keeps the numbers read-only, since they are only a view of the
// area and are never read back.
QTableWidgetItem* NumberCell(std::int64_t value) {
    auto* item = new QTableWidgetItem(QString::number(value));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

CBuoyancyLineDlg::CBuoyancyLineDlg(Areas areas, stitchbed::CStitchbedType& machine,
                                   CommandHost& host, QWidget* parent)
    : QDialog(parent),
      m_areas(std::move(areas)),
      m_machine(machine),
      m_host(host),
      m_list(new prefsmith::CustomList(0, 5, this)),
      m_collapse(new QCheckBox(CLanguageHelper::GetLangString(u"Collapse"_qs), this)),
      m_new(new QPushButton(CLanguageHelper::GetLangString(u"New"_qs), this)),
      m_delete(new QPushButton(CLanguageHelper::GetLangString(u"Delete"_qs), this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Buoyancy Line Yarn"_qs));
    QStringList headers{u"#"_qs};
    for (const char16_t* header : {u"Row", u"Col", u"Width", u"Height"}) {
        headers << CLanguageHelper::GetLangString(QString::fromUtf16(header));
    }
    m_list->setHorizontalHeaderLabels(headers);
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting would reorder the lines but not m_areas, and a line's index would then point to
    // another area.
    m_list->setSortingEnabled(false);
    m_list->setFixedWidth(kListWidth);
    // The widths come to 65 + 4 * 78 = 377 of the 390 pixels.
    m_list->setColumnWidth(0, kListWidth / 6);
    for (int column = 1; column < 5; ++column) {
        m_list->setColumnWidth(column, kListWidth / 5);
    }

    auto* carriers = new QHBoxLayout;
    for (int index = 0; index < kCarriers; ++index) {
        auto* button = new COwnerDrawBtn(this);
        button->setText(QString::number(index + 1));
        button->setFixedSize(kCarrierButtonSide, kCarrierButtonSide);
        carriers->addWidget(button);
        m_carriers[ListIndex(index)] = button;
    }
    carriers->addSpacing(8);
    carriers->addWidget(m_collapse);
    carriers->addStretch();

    auto* commands = new QHBoxLayout;
    commands->addWidget(m_new);
    commands->addWidget(m_delete);
    commands->addStretch();
    commands->addWidget(prefsmith::OkCancelButtons(*this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(carriers);
    layout->addLayout(commands);

    connect(m_new, &QPushButton::clicked, this, &CBuoyancyLineDlg::OnNew);
    connect(m_delete, &QPushButton::clicked, this, &CBuoyancyLineDlg::OnDelete);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CBuoyancyLineDlg::OnSelect);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CBuoyancyLineDlg::OnShow);

    ClearControls();
    for (const compile::tagBuoyancyLineArea& area : m_areas) {
        AppendLine(area);
    }
    if (!m_areas.empty()) {
        m_list->selectRow(0);
        m_list->setFocus();
    }
}

void CBuoyancyLineDlg::AppendLine(const compile::tagBuoyancyLineArea& area) {
    const int line = m_list->rowCount();
    m_list->insertRow(line);
    m_list->setItem(line, 0, NumberCell(line + 1));
    // Areas count rows and columns from 0 and the list shows them from 1: a top of 0 reads as row
    // 1. Width and height are sizes and stay as they are.
    m_list->setItem(line, 1, NumberCell(std::int64_t{area.area.top} + 1));
    m_list->setItem(line, 2, NumberCell(std::int64_t{area.area.left} + 1));
    m_list->setItem(line, 3, NumberCell(area.area.width()));
    m_list->setItem(line, 4, NumberCell(area.area.height()));
}

void CBuoyancyLineDlg::Renumber() {
    for (int line = 0; line < m_list->rowCount(); ++line) {
        m_list->item(line, 0)->setText(QString::number(line + 1));
    }
}

// Writes the controls into the current area; with none current, what they show is dropped. A flag
// is written as 0 or 1, so a stored 5, shown as selected, comes back as 1.
void CBuoyancyLineDlg::StoreCurrent() {
    if (m_nCurrent < 0) {
        return;
    }
    compile::tagBuoyancyLineArea& area = m_areas[ListIndex(m_nCurrent)];
    for (int index = 0; index < kCarriers; ++index) {
        area.bytes[ListIndex(index)] = m_carriers[ListIndex(index)]->IsSelected() ? 1 : 0;
    }
    area.value = m_collapse->isChecked() ? 1 : 0;
}

// The counterpart of StoreCurrent. It indexes m_areas unchecked, so m_nCurrent must not be
// negative here.
void CBuoyancyLineDlg::ShowCurrent() {
    const compile::tagBuoyancyLineArea& area = m_areas[ListIndex(m_nCurrent)];
    for (int index = 0; index < kCarriers; ++index) {
        m_carriers[ListIndex(index)]->SetSelected(area.bytes[ListIndex(index)] != 0);
    }
    m_collapse->setChecked(area.value != 0);
}

void CBuoyancyLineDlg::ClearControls() {
    for (COwnerDrawBtn* button : m_carriers) {
        button->SetSelected(false);
    }
    m_collapse->setChecked(false);
}

void CBuoyancyLineDlg::OnSelect() {
    // This has to come before m_nCurrent changes, or the old area's carriers would be written into
    // the newly chosen one.
    StoreCurrent();
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    m_nCurrent = ranges.isEmpty() ? -1 : ranges.front().topRow();
    if (m_nCurrent >= 0) {
        ShowCurrent();
    }
}

void CBuoyancyLineDlg::OnNew() {
    platform::Rect range;
    m_host.GetRangeRect(kIntarsia, range);
    range = range.normalized();
    const std::optional<int> height = IntarsiaHeight();
    // Both tests come before any change, so New without a range or without the canvas leaves
    // areas, list and controls as they were.
    if (range.isEmpty() || !height) {
        return;
    }
    StoreCurrent();
    // The old area is already stored. With none current, the OnSelect that selectRow sets off
    // below stores nothing; otherwise it would write the cleared controls over the old area.
    m_nCurrent = -1;
    // The reference holds only until m_areas grows or shrinks again.
    compile::tagBuoyancyLineArea& area = m_areas.emplace_back();
    // The stored rows depend on where the machine has its origin; OnShow passes the area through
    // the same conversion before selecting it in the view.
    area.area = FlipAreaRows(range, *height, m_machine.OriginIsTop());
    AppendLine(area);
    ClearControls();
    m_list->selectRow(m_list->rowCount() - 1);
    m_list->setFocus();
}

void CBuoyancyLineDlg::OnDelete() {
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    if (ranges.isEmpty()) {
        return;
    }
    const int line = ranges.front().topRow();
    // What the controls show belongs to the deleted area. The selection moves
    // while the row goes; no area may become current meanwhile, or its
    // index would outlive the erase.
    m_nCurrent = -1;
    {
        // Blocking ends with this scope. With the selection cleared too, no line is selected after
        // a deletion, which matches m_nCurrent being -1.
        const QSignalBlocker quiet(m_list);
        m_list->removeRow(line);
        m_list->clearSelection();
    }
    m_areas.erase(m_areas.begin() + line);
    // The lines below have moved up by one: after deleting the second of three, the line showing
    // "3" has index 1 and must read "2".
    Renumber();
    ClearControls();
}

void CBuoyancyLineDlg::OnShow() {
    // Makes the clicked line current first. If it already was, its edits are stored and the same
    // values loaded again, so nothing is lost.
    OnSelect();
    const std::optional<int> height = IntarsiaHeight();
    if (m_nCurrent < 0 || !height) {
        return;
    }
    m_host.SelectRange(kIntarsia, FlipAreaRows(m_areas[ListIndex(m_nCurrent)].area, *height,
                                               m_machine.OriginIsTop()));
}

void CBuoyancyLineDlg::accept() {
    // The last edits are still only in the controls, as storing otherwise waits for a change of
    // line or for New.
    StoreCurrent();
    QDialog::accept();
}

std::optional<int> CBuoyancyLineDlg::IntarsiaHeight() const {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (!m_machine.GetCanvasInfo(canvas, kIntarsia) || canvas == nullptr) {
        return std::nullopt;
    }
    return canvas->szCanvas.height();
}

}  // namespace velmar
