/*
 * Shows a text in an editor under a settings button and moves the text and its format between the
 * stored Text settings and the page. OnInitDialog loads both and OnApply stores both. In between,
 * m_strText and m_format hold the state and the editor's content and font follow them.
 */
#include "drawing/properties/TextProperty.h"

#include "drawing/properties/TextCharFormat.h"
#include "settings/boxes/Message.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sketchkit {
namespace {

// The Text settings key of the last text.
constexpr int kLastText = 8;

}  // namespace

CTextProperty::CTextProperty(QWidget* parent)
    : PropertyPage(u"Text"_qs, parent), m_edit(new QPlainTextEdit(this)) {
    m_edit->setObjectName(u"text"_qs);
    auto* settings = new QPushButton(u"Settings"_qs, this);
    settings->setObjectName(u"settings"_qs);
    connect(settings, &QPushButton::clicked, this, &CTextProperty::OnSettings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(settings);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_edit, 1);
}

void CTextProperty::OnInitDialog() {
    prefsmith::SetWindowCaption(findChild<QPushButton*>(u"settings"_qs));
    m_format = LoadTextCharFormat();
    BuildFont();
    // Unset means that SetText was not called; an empty text that was given counts as given and is
    // kept.
    if (!m_strText) {
        QString last;
        GetTextStringParameters(kLastText, last);
        m_strText = last;
    }
    m_edit->setPlainText(*m_strText);
    // Connected after the first fill, so that only later edits run the handler and GetText needs
    // no look at the editor.
    connect(m_edit, &QPlainTextEdit::textChanged, this,
            [this] { m_strText = m_edit->toPlainText(); });
}

void CTextProperty::BuildFont() {
    m_edit->setFont(EditFontOf(m_format));
}

void CTextProperty::OnSettings() {
    QFont shown = EditFontOf(m_format);
    // The division drops a part of a point, and a height below one point still gives 1, since
    // QFont takes no size of 0 or less.
    shown.setPointSize(std::max(1, m_format.height / kTwipsPerPoint));
    bool chosen = false;
    const QFont font =
        QFontDialog::getFont(&chosen, shown, this, {}, QFontDialog::DontUseNativeDialog);
    if (chosen) {
        TakeChosenFont(font);
    }
}

void CTextProperty::TakeChosenFont(const QFont& font) {
    m_format = WithChosenFont(m_format, font);
    BuildFont();
}

bool CTextProperty::OnApply() {
    SaveTextCharFormat(m_format);
    SetTextStringParameters(kLastText, GetText());
    return true;
}

}  // namespace sketchkit
