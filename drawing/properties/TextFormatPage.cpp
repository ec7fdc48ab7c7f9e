/*
 * Builds the page that edits a text object's fill, line, border and alignment, working on a
 * TextObjectFormat and not on the object itself. ReadFromObject sets the two combos and passes the
 * look to LookControls; WriteToObject collects them in the same way.
 */
#include "drawing/properties/TextFormatPage.h"

#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/LinePicker.h"
#include "settings/pages/PageBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// The combo has no parent yet; the page takes it over once its layout is attached. Item order
// matters, because the selected index is itself the stored value: "Ellipse" is border 2.
QComboBox* newCombo(const QString& name, const QStringList& items) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    prefsmith::fillTranslated(*combo, items);
    return combo;
}

}  // namespace

CTextFormatPage::CTextFormatPage(QWidget* parent)
    : PropertyPage(u"Format"_qs, parent),
      m_look(*this),
      m_border(newCombo(u"border"_qs,
                        {u"Rectangle"_qs, u"Round Rectangle"_qs, u"Ellipse"_qs, u"None"_qs})),
      m_alignment(newCombo(u"alignment"_qs, {u"Left"_qs, u"Center"_qs, u"Right"_qs})) {
    auto* line = new QGroupBox(u"Line"_qs);
    auto* lineGrid = new QGridLayout(line);
    lineGrid->addWidget(new QLabel(u"Color:"_qs), 0, 0);
    lineGrid->addWidget(m_look.line, 0, 1);
    lineGrid->addWidget(new QLabel(u"Style:"_qs), 1, 0);
    lineGrid->addWidget(m_look.dashStyle, 1, 1);
    lineGrid->addWidget(new QLabel(u"Size:"_qs), 2, 0);
    lineGrid->addWidget(m_look.lineWidth, 2, 1);
    lineGrid->setColumnStretch(1, 1);

    auto* shape = new QGridLayout;
    shape->addWidget(new QLabel(u"Border"_qs), 0, 0);
    shape->addWidget(m_border, 0, 1);
    shape->addWidget(new QLabel(u"Alignment:"_qs), 1, 0);
    shape->addWidget(m_alignment, 1, 1);
    shape->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_look.NewFillGroup());
    layout->addWidget(line);
    // Until this call the grid belongs to no widget; attaching it makes its labels and combos
    // children of the page.
    layout->addLayout(shape);
    // Offered as it always was; nothing reads it.
    layout->addWidget(new QCheckBox(u"Default for new object"_qs));
    layout->addStretch(1);
}

void CTextFormatPage::OnInitDialog() {
    prefsmith::translateCaptions(*this);
}

void CTextFormatPage::ReadFromObject(const TextObjectFormat& format) {
    // Qt selects nothing for an index without an item, so an alignment of 3 leaves the combo at
    // -1.
    m_alignment->setCurrentIndex(format.alignment);
    m_border->setCurrentIndex(format.border);
    m_look.Read(format.look);
}

void CTextFormatPage::WriteToObject(TextObjectFormat& format) const {
    // With nothing selected the index is -1, which must not be stored. The value already in
    // `format` then stays, so an alignment of 3 comes back as 3.
    if (m_alignment->currentIndex() >= 0) {
        format.alignment = m_alignment->currentIndex();
    }
    if (m_border->currentIndex() >= 0) {
        format.border = m_border->currentIndex();
    }
    m_look.Write(format.look);
}

}  // namespace sketchkit
