/*
 * Builds the calculator in which a number is entered as a formula, and runs it or the standard one
 * for DoCalculator(). Buttons and typed characters both end in press(), which edits the formula
 * text; setFormula() keeps that text and the display in step, and GetValue() works it out on
 * demand, with an empty result when that fails. The dialog wraps the calculator widget, ties its
 * signals to OK and Cancel, and passes values between it and the range dialog it derives from.
 */
#include "settings/calculators/CalculatorDlg.h"

#include "language/LanguageHelper.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "utility/calc/Calcurate.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace prefsmith {

namespace {

constexpr int kColumns = 5;
constexpr int kKeySide = 31;
// Listed row by row. The label is also the command that press() compares, so a changed label must
// be changed there too.
const std::array<QStringView, 20> kKeys{u"7", u"8", u"9", u"/", u"C", u"4", u"5", u"6", u"*", u"<-",
                                        u"1", u"2", u"3", u"-", u"(", u"0", u".", u"=", u"+", u")"};
// What typing may add to the formula. The equals sign is missing because it is a command and does
// not become part of the text.
const QString kFormulaCharacters = u"0123456789.+-*/()"_qs;

}  // namespace

CCustomCalculator::CCustomCalculator(QWidget* parent)
    : QWidget(parent), m_display(new QLineEdit(this)) {
    // The calculator itself takes the keyboard, while the display and the buttons refuse focus. A
    // click on a button thus leaves the focus alone, and typing goes on reaching keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    m_display->setReadOnly(true);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight);
    grid->addWidget(m_display, 0, 0, 1, kColumns);
    for (std::size_t index = 0; index < kKeys.size(); ++index) {
        const QString label = kKeys[index].toString();
        auto* button = new QPushButton(label, this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(kKeySide, kKeySide);
        // Makes the buttons share the grid's space evenly, whatever the width of their labels,
        // down to the minimum size above.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Row 0 holds the display, so the keys start in row 1: index 7, the key 6, goes to column
        // 7 % 5 = 2 and row 7 / 5 + 1 = 2.
        const int column = static_cast<int>(index) % kColumns;
        grid->addWidget(button, static_cast<int>(index) / kColumns + 1, column);
        connect(button, &QPushButton::clicked, this, [this, label] { press(label); });
        // pressed comes before clicked and is sent even if the mouse is then released outside the
        // button.
        connect(button, &QPushButton::pressed, this, &CCustomCalculator::touched);
    }
    setFormula(u"0"_qs);
}

std::optional<double> CCustomCalculator::GetValue() const {
    double result = 0;
    if (!handykit::TCalcurate(m_formula).Calcurate(result)) {
        return std::nullopt;
    }
    return result;
}

void CCustomCalculator::SetValue(double value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is shown as 0.3 and not as
    // 0.30000000000000004.
    setFormula(QString::number(value, 'g', 15));
}

void CCustomCalculator::press(const QString& label) {
    if (label == u"C") {
        setFormula(u"0"_qs);
    } else if (label == u"<-") {
        // Removing the last character leaves 0 and not an empty formula: 12 becomes 1, and 1
        // becomes 0.
        setFormula(m_formula.size() >= 2 ? m_formula.chopped(1) : u"0"_qs);
    } else if (label == u"=") {
        // A formula that cannot be worked out stays as typed, so it can be corrected.
        if (const std::optional<double> value = GetValue()) {
            SetValue(*value);
        }
    } else {
        // A lone 0 is a placeholder that the next key replaces: 7 gives 7 and not 07, and a minus
        // starts a negative number. The point is the exception, so that 0 grows into 0.5.
        setFormula(m_formula == u"0" && label != u"." ? label : m_formula + label);
    }
}

// The keys handled here return without reaching the base class, so the event stays accepted and
// the dialog does not act on Enter or Escape a second time.
void CCustomCalculator::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit okRequested();
            return;
        case Qt::Key_Escape:
            emit closeRequested();
            return;
        case Qt::Key_Backspace:
            press(u"<-"_qs);
            return;
        default:
            break;
    }
    // Working from the text treats keypad and main keys alike. The length test below is needed
    // because a string contains the empty text, which is what a lone Shift produces.
    const QString typed = event->text();
    if (typed == u"=") {
        press(typed);
    } else if (typed.size() == 1 && kFormulaCharacters.contains(typed)) {
        press(typed);
    } else {
        // The base class ignores the key, which lets it travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void CCustomCalculator::setFormula(const QString& formula) {
    m_formula = formula;
    m_display->setText(formula);
}

CCalculatorDlg::CCalculatorDlg(const QString& title, int minimum, int maximum, QWidget* parent)
    : CRangeCalculatorDlg(title, minimum, maximum, parent),
      m_calculator(new CCustomCalculator(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_calculator);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    layout->addWidget(buttons);
    watch(m_calculator);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalculatorDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter and Escape typed in the calculator end the dialog by the same paths as the two
    // buttons.
    connect(m_calculator, &CCustomCalculator::okRequested, this, &CCalculatorDlg::OnOK);
    connect(m_calculator, &CCustomCalculator::closeRequested, this, &QDialog::reject);
    connect(m_calculator, &CCustomCalculator::touched, this, &CCalculatorDlg::markClickedInside);
}

std::optional<double> CCalculatorDlg::currentValue() const {
    return m_calculator->GetValue();
}

void CCalculatorDlg::setCurrentValue(double value) {
    m_calculator->SetValue(value);
}

// Stores the result apart from the display, which setCurrentValue() changes.
void CCalculatorDlg::takeValue(double value) {
    m_value = value;
}

bool DoCalculator(const QString& title, int minimum, int maximum, int* value, bool full) {
    const QString caption = CLanguageHelper::GetLangString(title);
    if (full) {
        CCalculatorDlg dialog(caption, minimum, maximum);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        *value = static_cast<int>(std::trunc(dialog.value()));
        return true;
    }
    CStandardCalculatorDlg dialog(caption, minimum, maximum);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    *value = dialog.GetResult();
    return true;
}

}  // namespace prefsmith
