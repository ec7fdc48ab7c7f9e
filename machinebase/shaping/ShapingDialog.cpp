/*
 * Builds the form for the size of a new pattern and hands back the two numbers. The fields bound
 * each side on its own and not the product, so OK can accept a size that is too large; that is
 * found out later, when the bitmaps are made.
 */
#include "machinebase/shaping/ShapingDialog.h"

#include "language/LanguageHelper.h"
#include "machinebase/CanvasLimits.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace stitchbed {
namespace {

constexpr int kDefaultWidth = 450;
constexpr int kDefaultHeight = 600;

QSpinBox* sideField(const QString& name, int value, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    // A side may be as long as the canvas limit allows with the other side 1.
    field->setRange(1, static_cast<int>(kMaxCanvasCells));
    // The range has to be set first: a new spin box runs from 0 to 99 and would clamp 450 to 99.
    field->setValue(value);
    return field;
}

}  // namespace

// Both fields get this dialog as parent, which owns and deletes them.
CShapingDialog::CShapingDialog(QWidget* parent)
    : QDialog(parent),
      m_width(sideField(u"width"_qs, kDefaultWidth, this)),
      m_height(sideField(u"height"_qs, kDefaultHeight, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Shaping"_qs));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(CLanguageHelper::GetLangString(u"OK"_qs));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(CLanguageHelper::GetLangString(u"Cancel"_qs));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    layout->addRow(CLanguageHelper::GetLangString(u"Width:"_qs), m_width);
    layout->addRow(CLanguageHelper::GetLangString(u"Height:"_qs), m_height);
    layout->addRow(buttons);
}

// Reads the fields themselves, so it still answers after the dialog has closed, as long as the
// object exists.
QSize CShapingDialog::shapeSize() const {
    return {m_width->value(), m_height->value()};
}

}  // namespace stitchbed
