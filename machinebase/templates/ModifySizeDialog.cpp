/*
 * Lets the user enlarge a base unit. OK runs two steps in order: the text of both boxes is parsed
 * into the new-size fields, then those fields are compared with the old size and the canvas limit.
 * Either step can refuse, which shows a message, moves the focus and keeps the dialog open for
 * another try.
 */
#include "machinebase/templates/ModifySizeDialog.h"

#include "language/LanguageHelper.h"
#include "machinebase/CanvasLimits.h"
#include "machinebase/templates/BaseUnitSize.h"
#include "settings/boxes/Message.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <optional>

namespace stitchbed {
namespace {

const QString kInvalidData = u"Invalid Data"_qs;
const QString kBeyondCanvas =
    u"The new size has more cells than a canvas can hold (at most %1)."_qs;

QLineEdit* sizeBox(int value, QWidget* parent) {
    auto* box = new QLineEdit(QString::number(value), parent);
    // The pattern keeps out signs and letters but lets through an empty box and any number of
    // digits, so the text still needs a checked parse.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_qs), box));
    return box;
}

QLineEdit* readOnlySizeBox(int value, QWidget* parent) {
    QLineEdit* box = sizeBox(value, parent);
    box->setReadOnly(true);
    return box;
}

QLineEdit* newSizeBox(const QString& name, int value, QWidget* parent) {
    QLineEdit* box = sizeBox(value, parent);
    box->setObjectName(name);
    return box;
}

// Gives none for an empty box and for a number beyond int, such as 2147483648.
std::optional<int> wholeNumberIn(const QLineEdit& box) {
    bool ok = false;
    const int value = box.text().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CModifySizeDlg::CModifySizeDlg(int oldWidth, int oldHeight, QWidget* parent)
    : QDialog(parent),
      m_nOldWidth(oldWidth),
      m_nOldHeight(oldHeight),
      m_nNewWidth(oldWidth),
      m_nNewHeight(oldHeight),
      m_editNewWidth(newSizeBox(u"newWidth"_qs, oldWidth, this)),
      m_editNewHeight(newSizeBox(u"newHeight"_qs, oldHeight, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Modify Size"_qs));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(u"ok"_qs);
    ok->setText(CLanguageHelper::GetLangString(u"OK"_qs));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(CLanguageHelper::GetLangString(u"Cancel"_qs));
    // OK is not wired straight to accept, which would close the dialog before the checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &CModifySizeDlg::OnOkButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    layout->addRow(CLanguageHelper::GetLangString(u"Old Width"_qs),
                   readOnlySizeBox(m_nOldWidth, this));
    layout->addRow(CLanguageHelper::GetLangString(u"Old Height"_qs),
                   readOnlySizeBox(m_nOldHeight, this));
    layout->addRow(CLanguageHelper::GetLangString(u"New Width"_qs), m_editNewWidth);
    layout->addRow(CLanguageHelper::GetLangString(u"New Height"_qs), m_editNewHeight);
    layout->addRow(buttons);
}

// Judges the fields and not the boxes, so DoDataExchange must have run. One refusal is shown at a
// time: going from 8 by 8 to 6 by 4 reports the width, and the height waits for the next OK.
bool CModifySizeDlg::CheckSize() {
    switch (checkBaseUnitSize({m_nOldWidth, m_nOldHeight}, {m_nNewWidth, m_nNewHeight})) {
        case BaseUnitSizeRefusal::None:
            return true;
        case BaseUnitSizeRefusal::Narrower:
            refuse(m_editNewWidth, kInvalidData);
            return false;
        case BaseUnitSizeRefusal::Lower:
            refuse(m_editNewHeight, kInvalidData);
            return false;
        case BaseUnitSizeRefusal::BeyondCanvas:
            // Either side may be the cause, but the focus goes to the width. The text is looked up
            // with its %1 still in place and the limit is filled in afterwards.
            refuse(m_editNewWidth,
                   CLanguageHelper::GetLangString(kBeyondCanvas).arg(kMaxCanvasCells));
            return false;
    }
    // Reached only by a value outside the enumerators, which counts as refused.
    return false;
}

void CModifySizeDlg::OnOkButton() {
    if (DoDataExchange() && CheckSize()) {
        accept();
    }
}

bool CModifySizeDlg::DoDataExchange() {
    const std::optional<int> width = wholeNumberIn(*m_editNewWidth);
    if (!width) {
        refuse(m_editNewWidth, kInvalidData);
        return false;
    }
    const std::optional<int> height = wholeNumberIn(*m_editNewHeight);
    if (!height) {
        refuse(m_editNewHeight, kInvalidData);
        return false;
    }
    // Stored once both boxes have parsed: 20 beside an empty height changes neither field. Numbers
    // that CheckSize then refuses stay here, so a caller may use them only after Accepted.
    m_nNewWidth = *width;
    m_nNewHeight = *height;
    return true;
}

void CModifySizeDlg::refuse(QLineEdit* box, const QString& text) {
    prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONINFORMATION);
    box->setFocus();
}

}  // namespace stitchbed
