/*
 * Builds the controls for the fields that belong to a whole row and carries their values to and
 * from a CntRow. The tables kRowBars and kRowBits drive the work by index: an entry describes a
 * field, and the control at the same index is built, filled and read through it. ShowRowFields
 * fills the controls and StoreRowFields reads them back. A change told by a bar or the ruler and a
 * click on a check box both end in NotifyParent, so the parent hears of them in one way.
 */
#include "flatmachine/cntview/ActWnd.h"

#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/RulerStatic.h"
#include "flatmachine/controls/ValueStatic.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"
#include "settings/pages/PropertyMachineType.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmar {
namespace {

// Two columns of fields and a ruler as wide as they are fit the page at the
// width it has for two systems, in every language.
constexpr int kBarColumns = 2;
constexpr int kSmallNumbers = 2;
constexpr int kBarMinimumWidth = 56;
constexpr int kBarWidth = 96;

QLabel* FormLabel(const char16_t* base, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf16(base), parent);
    prefsmith::SetWindowCaption(label);
    // Apart from the bar or the boxes it names, whose spacing is tight.
    label->setContentsMargins(0, 0, 6, 0);
    return label;
}

// The clamp-and-expand byte holds clamp i + 1 on bit 2i and expand i + 1 on
// bit 2i + 1.
constexpr std::size_t kClampField = 0;

}  // namespace

CActWnd::CActWnd(QWidget* parent) : QWidget(parent), m_ruler(new CRulerStatic(this)) {
    auto* bars = new QGridLayout;
    // Label and bar pairs fill columns 0 to 3; the empty column 4 takes the spare width, which
    // keeps the pairs together at the left.
    bars->setColumnStretch(2 * kBarColumns, 1);
    bars->setHorizontalSpacing(6);
    bars->setVerticalSpacing(2);
    for (std::size_t i = 0; i < kRowBars.size(); ++i) {
        const RowBarField& field = kRowBars[i];
        m_bars[i] = new CValueStatic(QString::fromUtf16(field.caption), kSmallNumbers, this);
        m_bars[i]->SetMaximum(field.maximum);
        m_bars[i]->setMinimumWidth(kBarMinimumWidth);
        m_bars[i]->setMaximumWidth(kBarWidth);
        m_barLabels[i] = FormLabel(field.label, this);
        // Field 3, for example, goes to row 1, with its label in column 2 and its bar in column 3.
        const int row = static_cast<int>(i) / kBarColumns;
        const int column = 2 * (static_cast<int>(i) % kBarColumns);
        bars->addWidget(m_barLabels[i], row, column);
        bars->addWidget(m_bars[i], row, column + 1);
    }
    // Has to follow the loop, since it works on a label and a bar made there and replaces the
    // caption and maximum they got from the table.
    SetRotatorMode(prefsmith::CPropertyMachineType::GetSystemNumber() != 3);

    auto* racking = new QVBoxLayout;
    racking->setSpacing(2);
    racking->addWidget(FormLabel(u"Rocking Board", this));
    racking->addWidget(m_ruler);

    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(2);
    switches->setVerticalSpacing(0);
    // Clamp and expand share one byte, so the first field is added in two calls. The second resize
    // is to the same size and keeps the boxes of the first. Together the calls must give every bit
    // a box, because SetBits and GetBits use the pointers without a null check.
    const auto addBoxes = [&](std::size_t field, int row, const char16_t* caption, int firstBit,
                              int step) {
        switches->addWidget(FormLabel(caption, this), row, 0);
        m_boxes[field].resize(static_cast<std::size_t>(kRowBits[field].bits));
        // `n` is both the number shown and the grid column, while `bit` is the place in the byte:
        // on the expand line, bit 3 becomes box 2 in column 2.
        for (int bit = firstBit, n = 1; bit < kRowBits[field].bits; bit += step, ++n) {
            auto* box = new QCheckBox(QString::number(n), this);
            // clicked comes only from the user, not from setChecked, so filling the boxes from a
            // row is not reported as an edit.
            connect(box, &QCheckBox::clicked, this, &CActWnd::NotifyParent);
            m_boxes[field][static_cast<std::size_t>(bit)] = box;
            switches->addWidget(box, row, n);
        }
    };
    addBoxes(kClampField, 0, u"clamp", 0, 2);
    addBoxes(kClampField, 1, u"expand", 1, 2);
    addBoxes(1, 2, u"yarn out", 0, 1);
    addBoxes(2, 3, u"scissor", 0, 1);
    addBoxes(3, 4, u"Sink Enabled", 0, 1);
    switches->setColumnStretch(9, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bars);
    layout->addLayout(racking);
    layout->addLayout(switches);
}

void CActWnd::SetRotatorMode(bool rotator) {
    QLabel& label = *m_barLabels[kRotatorBar];
    label.setText(rotator ? u"Rotator"_qs : u"System 3 Stitch"_qs);
    prefsmith::SetWindowCaption(&label);
    m_bars[kRotatorBar]->SetMaximum(rotator ? kRotatorMaximum : kSystem3StitchMaximum);
}

void CActWnd::ShowRowFields(const CntRow& row) {
    for (std::size_t i = 0; i < kRowBars.size(); ++i) {
        m_bars[i]->SetValue(ShownBarValue(kRowBars[i], row));
    }
    m_ruler->SetRacking(row.rockingBoard, row.racking);
    // byte() gives access to a byte that can be written, as StoreRowFields does, so the const row
    // is copied first.
    CntRow bytes = row;
    for (std::size_t field = 0; field < kRowBits.size(); ++field) {
        SetBits(field, kRowBits[field].byte(bytes));
    }
}

void CActWnd::StoreRowFields(CntRow& row) const {
    for (std::size_t i = 0; i < kRowBars.size(); ++i) {
        StoreBarValue(kRowBars[i], m_bars[i]->GetValue(), row);
    }
    m_ruler->GetRacking(row.rockingBoard, row.racking);
    for (std::size_t field = 0; field < kRowBits.size(); ++field) {
        kRowBits[field].byte(row) = GetBits(field);
    }
}

// Bit n sets box n. In the first field a value of 6 has bits 1 and 2 set, which checks expand 1
// and clamp 2.
void CActWnd::SetBits(std::size_t field, std::uint8_t bits) {
    const std::vector<QCheckBox*>& boxes = m_boxes.at(field);
    for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        boxes[bit]->setChecked((bits >> bit & 1u) != 0);
    }
}

// The reverse of SetBits: with boxes 0 and 3 checked the result is 1 + 8 = 9. A field with no box
// checked gives 0.
std::uint8_t CActWnd::GetBits(std::size_t field) const {
    const std::vector<QCheckBox*>& boxes = m_boxes.at(field);
    std::uint8_t bits = 0;
    for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        if (boxes[bit]->isChecked()) {
            bits = static_cast<std::uint8_t>(bits | (1u << bit));
        }
    }
    return bits;
}

QCheckBox& CActWnd::BitBox(std::size_t field, int bit) const {
    // A field or bit out of range throws; a negative bit becomes a huge index in the cast and
    // throws too.
    return *m_boxes.at(field).at(static_cast<std::size_t>(bit));
}

void CActWnd::NotifyParent() {
    notifyParentChanged(*this);
}

void CActWnd::customEvent(QEvent* event) {
    const platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == WM_CONTROL_CHANGED) {
        // The message of a child control ends here and is told again as this widget's own, so the
        // parent need not know the single controls.
        NotifyParent();
        return;
    }
    QWidget::customEvent(event);
}

}  // namespace velmar
