/*
 * Computes stretched sizes and lets the user type a new size or pick a share of the old one. The
 * constructor ties the edits to the size fields, and OnInitDialog fills the edits from them. After
 * that a menu choice goes from fields to edits, while OK goes from edits to fields. The caller
 * takes the result from the public new-size fields.
 */
#include "drawing/dialogs/StretchDlg.h"

#include "language/LanguageHelper.h"
#include "settings/pages/PageBindings.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

struct StretchPreset {
    int percent;
    const char16_t* text;
};

constexpr StretchPreset kPresets[] = {
    {25, u"25%"}, {50, u"50%"}, {150, u"150%"}, {200, u"200%"}, {400, u"400%"}};
constexpr long long kWhole = 100;

int scaled(int side, int percent) {
    // The product is formed in 64 bits, because at 400 percent an int would overflow from a side
    // of 5368710 on. The division drops the remainder: 33 at 50 percent is 1650 / 100 = 16. A side
    // of 1 at 25 percent becomes 0, which Apply then refuses.
    return static_cast<int>(static_cast<long long>(side) * percent / kWhole);
}

}  // namespace

QSize StretchedSize(QSize old, int percent) {
    return {scaled(old.width(), percent), scaled(old.height(), percent)};
}

CStretchDlg::CStretchDlg(int width, int height, QWidget* parent)
    : ToolDialog(u"Stretch"_qs, parent),
      m_nOldWidth(width),
      m_nOldHeight(height),
      m_nNewWidth(width),
      m_nNewHeight(height),
      m_newWidth(NamedNumberEdit(u"newWidth"_qs)),
      m_newHeight(NamedNumberEdit(u"newHeight"_qs)),
      m_oldWidth(NamedNumberEdit(u"oldWidth"_qs)),
      m_oldHeight(NamedNumberEdit(u"oldHeight"_qs)) {
    auto* menu = new QMenu(this);
    for (const StretchPreset& preset : kPresets) {
        QAction* item =
            menu->addAction(CLanguageHelper::GetLangString(QString::fromUtf16(preset.text)));
        // The percent is copied into the handler, which runs long after the loop has ended.
        connect(item, &QAction::triggered, this,
                [this, percent = preset.percent] { OnSelect(percent); });
    }
    auto* select = new QPushButton(u"Select"_qs);
    select->setObjectName(u"select"_qs);
    select->setMenu(menu);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Old Width"_qs), 0, 0);
    grid->addWidget(m_oldWidth, 0, 1);
    grid->addWidget(new QLabel(u"Old Height"_qs), 0, 2);
    grid->addWidget(m_oldHeight, 0, 3);
    grid->addWidget(new QLabel(u"New Width"_qs), 1, 0);
    grid->addWidget(m_newWidth, 1, 1);
    grid->addWidget(new QLabel(u"New Height"_qs), 1, 2);
    grid->addWidget(m_newHeight, 1, 3);
    grid->addWidget(select, 1, 4);
    auto* content = new QVBoxLayout;
    content->addLayout(grid);
    setContent(content);
    m_bindings.number(m_oldWidth, m_nOldWidth);
    m_bindings.number(m_oldHeight, m_nOldHeight);
    m_bindings.number(m_newWidth, m_nNewWidth);
    m_bindings.number(m_newHeight, m_nNewHeight);
}

void CStretchDlg::OnInitDialog() {
    m_bindings.show();
    // The old size is only shown. It must stay as given, because OnSelect computes from it.
    m_oldWidth->setEnabled(false);
    m_oldHeight->setEnabled(false);
}

void CStretchDlg::OnSelect(int percent) {
    // Scaling starts from the old size and not from the new fields, so choices do not build on
    // each other: with an old width of 200, 50% and then 150% gives 300, not 150.
    const QSize stretched = StretchedSize({m_nOldWidth, m_nOldHeight}, percent);
    m_nNewWidth = stretched.width();
    m_nNewHeight = stretched.height();
    m_bindings.show();
}

bool CStretchDlg::Apply() {
    // The fields hold the typed values only after this read, so it has to come before the checks.
    m_bindings.read();
    return prefsmith::meetsAll({{m_nNewWidth > 0, u"please input width"_qs, m_newWidth},
                                {m_nNewHeight > 0, u"please input height"_qs, m_newHeight}});
}

}  // namespace sketchkit
