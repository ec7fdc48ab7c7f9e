/*
 * Edits a copy of a fill on tabbed pages. The caller sets the page mask and calls TakeFill()
 * before exec(), since the pages are built at the first show, and reads EditedFill() after an
 * accept. While the dialog is open, m_shadingStyle stands for both the linear modes and the two
 * path gradients.
 */
#include "drawing/pickers/EffectDlg.h"

#include "drawing/pickers/FillGradientDlg.h"
#include "drawing/pickers/FillPatternDlg.h"
#include "drawing/pickers/FillPictureDlg.h"
#include "drawing/pickers/GradientFill.h"
#include "drawing/pickers/MyTabCtrl.h"
#include "settings/boxes/Message.h"
#include "settings/controls/DialogUnits.h"
#include "settings/pages/PageBindings.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

#include <array>

namespace sketchkit {
namespace {

struct PageTab {
    CEffectDlg::Page page;
    const char16_t* caption;
    // For the tests.
    const char16_t* name;
};

// The order here is the order of the tabs. Each page value is tested as a bit of m_nPageMask.
constexpr std::array<PageTab, 3> kPageTabs = {{
    {CEffectDlg::kGradientPage, u"Gradient", u"gradientPage"},
    {CEffectDlg::kPatternPage, u"Pattern", u"patternPage"},
    {CEffectDlg::kPicturePage, u"Picture", u"picturePage"},
}};

// The pages' area in dialog units.
QSize pagesArea(const QFontMetrics& metrics) {
    return prefsmith::dialogUnitSize(metrics, 207, 257);
}

}  // namespace

CEffectDlg::CEffectDlg(QWidget* parent) : QDialog(parent), m_tabs(new CMyTabCtrl(this)) {
    setWindowTitle(u"Effect"_qs);
    m_tabs->setObjectName(u"tabs"_qs);
    m_tabs->setMinimumSize(pagesArea(fontMetrics()));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole)->setObjectName(u"ok"_qs);
    buttons->addButton(u"Cancel"_qs, QDialogButtonBox::RejectRole)->setObjectName(u"cancel"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons, 0, Qt::AlignTop);
    // The dialog follows its layout's size hint, so it grows with pages added later and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CEffectDlg::TakeFill(const FillDescription& fill) {
    m_fill = fill;
    if (fill.fillKind == kPathGradientFill) {
        // Any centre other than 0 becomes kFromCorner + 1, so a centre of 3 comes back from
        // EditedFill() as 1. Fills that are no gradient leave the shading style as it was.
        m_shadingStyle = static_cast<std::uint8_t>(kFromCorner + (fill.centre != 0 ? 1 : 0));
    } else if (fill.fillKind == kLinearGradientFill) {
        m_shadingStyle = static_cast<std::uint8_t>(fill.gradientMode);
    }
}

FillDescription CEffectDlg::EditedFill() const {
    FillDescription edited = m_fill;
    // The reverse of TakeFill() for path gradients: kFromCorner gives 0 and kFromCorner + 1 gives
    // 1. Styles below kFromCorner are linear and reset the centre to 0.
    edited.centre = m_shadingStyle >= kFromCorner ? m_shadingStyle - kFromCorner : 0;
    return edited;
}

void CEffectDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps the tabs from being added again.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CEffectDlg::OnInitDialog() {
    for (const PageTab& tab : kPageTabs) {
        if ((m_nPageMask & tab.page) != 0) {
            QWidget* page = makePage(tab.page);
            page->setObjectName(QString::fromUtf16(tab.name));
            m_tabs->AddTab(page, QString::fromUtf16(tab.caption));
        }
    }
    prefsmith::SetWindowCaption(this);
    // Called once the pages are in, so that their captions exist by then.
    prefsmith::translateCaptions(*this);
}

QWidget* CEffectDlg::makePage(Page page) {
    switch (page) {
        case kGradientPage:
            return new CFillGradientDlg(*this);
        case kPatternPage:
            return new CFillPatternDlg(*this);
        case kPicturePage:
            return new CFillPictureDlg(*this);
    }
    // Not reached for the pages of kPageTabs. A new page needs a case above as well as a table
    // entry, because OnInitDialog() uses the result without a null test.
    return nullptr;
}

}  // namespace sketchkit
