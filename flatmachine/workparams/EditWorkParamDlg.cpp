/*
 * Edits one work-parameter table in a dialog: the stitch table in a grid of its own, the byte
 * tables in a value grid. The grid is made on the first show from the table type, values and range
 * held then, so type and range have to be set before it. Default and Clear write the held values
 * and pass them to the grid; typed edits are read back from the grid on OK.
 */
#include "flatmachine/workparams/EditWorkParamDlg.h"

#include "flatmachine/workparams/StitchGridCtrl.h"
#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "language/LanguageHelper.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace velmar {
namespace {

struct TableText {
    const char16_t* caption;    // the page's button and the dialog's title
    const char16_t* valueName;  // the value grid's column
};
// Indexed by table type, so the order has to follow the type numbers.
constexpr std::array<TableText, CEditWorkParamDlg::kTableTypes> kTableTexts{{
    {u"Stitchs Setting", u"Stitch"},
    {u"Rolls Setting", u"Roll"},
    {u"SubRolls Setting", u"Sub Roll"},
    {u"Roll Switchs Setting", u"Roll Switch"},
    {u"Speeds Setting", u"Speed"},
}};

const QSize kStitchDialogSize{800, 600};
const QSize kValueDialogSize{460, 400};
// The two points are opposite corners, both inside the rectangle: this grid is 761 by 466 pixels,
// the value grid below 171 by 311.
const QRect kStitchGridPlace{QPoint(10, 35), QPoint(770, 500)};
const QRect kValueGridPlace{QPoint(150, 10), QPoint(320, 320)};
const QPoint kRightLabelPlace{200, 8};
constexpr int kLeftLabelOffset = 320;
constexpr int kParamLabelWidth = 80;
constexpr int kButtonsAboveBottom = 36;

QPushButton* Button(const char16_t* base, QWidget* parent) {
    return new QPushButton(Translated(QString::fromUtf16(base)), parent);
}

}  // namespace

CEditWorkParamDlg::CEditWorkParamDlg(QWidget* parent)
    : QDialog(parent),
      m_ok(Button(u"OK", this)),
      m_cancel(Button(u"Cancel", this)),
      m_default(Button(u"Default", this)),
      m_clear(Button(u"Clear", this)) {
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CEditWorkParamDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CEditWorkParamDlg::reject);
    connect(m_default, &QPushButton::clicked, this, [this] {
        FillValues(IsStitchTable() ? kDefaultStitch : std::uint16_t{kDefaultByteValue});
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { FillValues(0); });
}

// `at` throws for a type outside the table; a negative one turns into a huge index and throws too.
QString CEditWorkParamDlg::TableCaption(int tableType) {
    return QString::fromUtf16(kTableTexts.at(static_cast<std::size_t>(tableType)).caption);
}

void CEditWorkParamDlg::SetValueRange(int maximum, int minimum) {
    m_maximum = maximum;
    m_minimum = minimum;
}

// Both show() and exec() come through here. Building before the base call gives the window its
// contents, size and place before it appears.
void CEditWorkParamDlg::setVisible(bool visible) {
    if (visible && !m_built) {
        BuildContents();
    }
    QDialog::setVisible(visible);
}

void CEditWorkParamDlg::BuildContents() {
    // Set even for an unknown type, so the build is not tried again; no grid is made then, which
    // is why later methods test the pointers.
    m_built = true;
    if (m_tableType < 0 || m_tableType >= kTableTypes) {
        return;
    }
    const TableText& texts = kTableTexts[static_cast<std::size_t>(m_tableType)];
    setWindowTitle(Translated(u"Flat Machine Work Parameters-"_qs) +
                   Translated(QString::fromUtf16(texts.caption)));
    if (IsStitchTable()) {
        QPoint place = kRightLabelPlace;
        for (const char16_t* direction : {u"Right Direction", u"Left Direction"}) {
            auto* label = new QLabel(Translated(QString::fromUtf16(direction)), this);
            label->move(place);
            label->resize(std::max(kParamLabelWidth, label->sizeHint().width()), 20);
            place.rx() += kLeftLabelOffset;
        }
        m_stitchGrid = new CStitchGridCtrl(m_values, this);
        m_stitchGrid->setGeometry(kStitchGridPlace);
        resize(kStitchDialogSize);
    } else {
        m_valueGrid =
            new CWorkParamGridCtrl(std::span(m_values).first(kByteTableEntries),
                                   QString::fromUtf16(texts.valueName), m_minimum, m_maximum, this);
        m_valueGrid->setGeometry(kValueGridPlace);
        resize(kValueDialogSize);
    }
    // Done after the resize, since the centre depends on the final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// OK and Cancel keep their distance from the right edge, Default and Clear from the left: at 800
// by 600 OK is at x 620 and Cancel at 700, all four at y 564.
void CEditWorkParamDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize size = m_ok->sizeHint();
    const int top = height() - kButtonsAboveBottom;
    for (QPushButton* button : {m_ok, m_cancel, m_default, m_clear}) {
        button->resize(size);
    }
    m_ok->move(width() - 180, top);
    m_cancel->move(width() - 100, top);
    m_default->move(30, top);
    m_clear->move(110, top);
}

void CEditWorkParamDlg::FillValues(std::uint16_t value) {
    if (IsStitchTable()) {
        m_values.fill(value);
    } else {
        // Byte tables use just the first kByteTableEntries of the shared array; the rest stays as
        // it is.
        std::fill_n(m_values.begin(), kByteTableEntries, value);
    }
    ShowValues();
}

void CEditWorkParamDlg::ShowValues() {
    if (m_stitchGrid != nullptr) {
        m_stitchGrid->SetValues(m_values);
    } else if (m_valueGrid != nullptr) {
        m_valueGrid->SetValues(std::span(m_values).first(kByteTableEntries));
    }
}

void CEditWorkParamDlg::accept() {
    if (m_stitchGrid != nullptr) {
        // Ends an open cell edit first; a value still being typed could otherwise be absent from
        // what the grid returns.
        m_stitchGrid->commitPendingEdit();
        m_values = m_stitchGrid->Values();
    } else if (m_valueGrid != nullptr) {
        m_valueGrid->commitPendingEdit();
        const std::vector<std::uint16_t> values = m_valueGrid->Values();
        std::copy(values.begin(), values.end(), m_values.begin());
    }
    QDialog::accept();
}

}  // namespace velmar
