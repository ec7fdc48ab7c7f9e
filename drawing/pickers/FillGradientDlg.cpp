/*
 * Lets the user compose a gradient directly in the fill of the effect dialog it refers to. The
 * constructor builds the groups and then shows the dialog's fill in the controls; from then on
 * data flows the other way. A click, a stopped bar or a picker's message changes the dialog's
 * fields and repaints the sample, which is painted from those same fields. A shading click sets
 * only the kind and mode, while a change of colour, colour mode or bar gathers the controls again
 * and hands them to ApplyGradientColours.
 */
#include "drawing/pickers/FillGradientDlg.h"

#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/FillPainter.h"
#include "drawing/pickers/GradientFill.h"
#include "drawing/pickers/PercentBar.h"
#include "drawing/pickers/PickerColours.h"
#include "platform/messages/WindowMessage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace sketchkit {
namespace {

// Indexed by shading style, which is also the radio's id in newShading, so the order must stay
// that of the style numbers: 0 to 3 are linear, 4 and 5 are path gradients.
constexpr std::array<const char16_t*, kShadingStyleCount> kShadingTexts = {
    u"Hori&zontal",    u"&Vertical",    u"Diagonal &up",
    u"Diagonal &down", u"&From corner", u"Fro&m center"};

// A group box that passes its pickers' messages on to the page it sits on.
class PickerGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // The pickers sit in the group, not directly on the page, so without this the page's
    // customEvent would miss their kColourEnded. The parent is looked up for each message because
    // the group is created without one and gets it from the page's layout.
    void customEvent(QEvent* event) override {
        if (const auto* message = platform::WindowMessage::from(event)) {
            platform::sendWindowMessage(parentWidget(), message->number(), message->wParam(),
                                        message->lParam(), message->sender());
            return;
        }
        QGroupBox::customEvent(event);
    }
};

QRadioButton* newRadio(const QString& text, const QString& name) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(name);
    return radio;
}

}  // namespace

CFillGradientDlg::CFillGradientDlg(CEffectDlg& dialog, QWidget* parent)
    : QWidget(parent),
      m_dialog(dialog),
      m_sample(new CSampleButton(*this)),
      m_darkness(NewPercentBar(u"darkness"_qs)),
      m_dark(new QLabel(u"Dark"_qs)),
      m_light(new QLabel(u"Light"_qs)),
      m_second(NewTablePicker(1078, u"secondColour"_qs)),
      m_first(NewTablePicker(1077, u"firstColour"_qs)),
      m_toBar(NewPercentBar(u"toBar"_qs)),
      m_fromBar(NewPercentBar(u"fromBar"_qs)),
      m_fromEdit(NewPercentEdit(u"fromEdit"_qs)),
      m_toEdit(NewPercentEdit(u"toEdit"_qs)),
      m_oneColour(newRadio(u"O&ne color"_qs, u"oneColour"_qs)),
      m_twoColours(newRadio(u"&Two colors"_qs, u"twoColours"_qs)),
      m_shading(new QButtonGroup(this)) {
    m_sample->setObjectName(u"sample"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(newColours());
    layout->addWidget(newTransparency());
    auto* lower = new QHBoxLayout;
    lower->addWidget(newShading());
    auto* sampleGroup = new QGroupBox(u"Sample:"_qs);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(m_sample);
    m_sample->setMinimumSize(80, 80);
    lower->addWidget(sampleGroup, 1);
    layout->addLayout(lower, 1);
    // Has to come last: it looks up the shading radios that newShading creates, and it shows
    // widgets, which would open as windows of their own while they have no parent.
    OnInitDialog();
}

QWidget* CFillGradientDlg::newColours() {
    auto* group = new PickerGroupBox(u"Colors"_qs);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_oneColour, 0, 0);
    grid->addWidget(m_twoColours, 1, 0);
    grid->addWidget(m_first, 0, 1, 1, 3);
    grid->addWidget(m_second, 1, 1, 1, 3);
    grid->addWidget(m_dark, 2, 1);
    grid->addWidget(m_darkness, 2, 2);
    grid->addWidget(m_light, 2, 3);
    grid->setColumnStretch(2, 1);
    // clicked, unlike toggled, is not emitted by setChecked, so OnInitDialog can check a radio
    // without these handlers rewriting the fill.
    connect(m_oneColour, &QAbstractButton::clicked, this, &CFillGradientDlg::OnOneColour);
    connect(m_twoColours, &QAbstractButton::clicked, this, &CFillGradientDlg::OnTwoColours);
    OnScrollEnded(*m_darkness, [this] {
        UpdateColours();
        m_sample->update();
    });
    return group;
}

QWidget* CFillGradientDlg::newTransparency() {
    auto* group = new QGroupBox(u"Transparency"_qs);
    auto* grid = new QGridLayout(group);
    auto* from = new QLabel(u"F&rom:"_qs);
    from->setBuddy(m_fromBar);
    auto* to = new QLabel(u"T&o:"_qs);
    to->setBuddy(m_toBar);
    grid->addWidget(from, 0, 0);
    grid->addWidget(m_fromBar, 0, 1);
    grid->addWidget(m_fromEdit, 0, 2);
    grid->addWidget(to, 1, 0);
    grid->addWidget(m_toBar, 1, 1);
    grid->addWidget(m_toEdit, 1, 2);
    grid->setColumnStretch(1, 1);
    // The handler captures only the page, not the bar, because UpdateColours reads both ends again
    // whichever bar has stopped.
    for (auto [bar, edit] : {std::pair{m_fromBar, m_fromEdit}, std::pair{m_toBar, m_toEdit}}) {
        ShowPositionIn(*bar, *edit);
        OnScrollEnded(*bar, [this] {
            UpdateColours();
            m_sample->update();
        });
    }
    return group;
}

QWidget* CFillGradientDlg::newShading() {
    auto* group = new QGroupBox(u"Shading style"_qs);
    auto* column = new QVBoxLayout(group);
    for (int style = 0; style < kShadingStyleCount; ++style) {
        auto* radio = newRadio(QString::fromUtf16(kShadingTexts[static_cast<std::size_t>(style)]),
                               u"shading%1"_qs.arg(style));
        // The id is the style number itself: idClicked hands it to OnShadingStyle, and
        // OnInitDialog finds the radio by it.
        m_shading->addButton(radio, style);
        column->addWidget(radio);
    }
    connect(m_shading, &QButtonGroup::idClicked, this, &CFillGradientDlg::OnShadingStyle);
    return group;
}

void CFillGradientDlg::OnInitDialog() {
    const FillDescription& fill = m_dialog.m_fill;
    const bool gradient =
        fill.fillKind == kPathGradientFill || fill.fillKind == kLinearGradientFill;
    // For a fill that is no gradient, the pickers and the darkness bar stay hidden and no radio is
    // checked until the user clicks a colour mode, which brings them up through showColourMode.
    m_first->setVisible(gradient);
    m_second->setVisible(false);
    for (QWidget* darkness : {static_cast<QWidget*>(m_darkness), static_cast<QWidget*>(m_dark),
                              static_cast<QWidget*>(m_light)}) {
        darkness->setVisible(false);
    }
    if (gradient) {
        m_nShadingStyle = m_dialog.m_shadingStyle;
        // A style without a radio gives null here and leaves the group unchecked.
        if (QAbstractButton* radio = m_shading->button(m_nShadingStyle)) {
            radio->setChecked(true);
        }
        if (m_dialog.m_colourMode == CEffectDlg::kOneColour) {
            m_oneColour->setChecked(true);
            showColourMode(true);
        } else if (m_dialog.m_colourMode == CEffectDlg::kTwoColours) {
            m_twoColours->setChecked(true);
            showColourMode(false);
        }
    }
    // Done for every fill kind, even with the pickers hidden, because UpdateColours reads both
    // pickers whatever is visible.
    m_first->SetCurrentColour(ColorRefOf(fill.fore));
    m_second->SetCurrentColour(ColorRefOf(fill.back));
}

void CFillGradientDlg::OnShadingStyle(int style) {
    // Colours stay as they are; only kind and mode change. The centre flag is not set here but
    // follows from m_shadingStyle: style 5 makes a path gradient, and EditedFill derives centre 1
    // from the 5.
    ApplyShadingStyle(style, m_dialog.m_fill);
    m_dialog.m_shadingStyle = static_cast<std::uint8_t>(style);
    m_nShadingStyle = style;
    m_sample->update();
}

void CFillGradientDlg::OnOneColour() {
    // The mode must be stored before UpdateColours, which reads it from the dialog to choose
    // between the grey and the second picker.
    m_dialog.m_colourMode = CEffectDlg::kOneColour;
    showColourMode(true);
    UpdateColours();
    m_sample->update();
}

void CFillGradientDlg::OnTwoColours() {
    m_dialog.m_colourMode = CEffectDlg::kTwoColours;
    showColourMode(false);
    UpdateColours();
    m_sample->update();
}

void CFillGradientDlg::showColourMode(bool oneColour) {
    // Both modes use the first colour, and OnInitDialog may have hidden its picker. The second
    // picker and the darkness bar with its labels exclude each other.
    m_first->setVisible(true);
    m_second->setVisible(!oneColour);
    m_darkness->setVisible(oneColour);
    m_dark->setVisible(oneColour);
    m_light->setVisible(oneColour);
}

void CFillGradientDlg::customEvent(QEvent* event) {
    const auto* message = platform::WindowMessage::from(event);
    // Either picker may have sent this, passed on by PickerGroupBox; the sender is not checked
    // since both colours are read again.
    if (message != nullptr && message->number() == kColourEnded) {
        UpdateColours();
        m_sample->update();
        return;
    }
    QWidget::customEvent(event);
}

void CFillGradientDlg::UpdateColours() {
    // The style comes from the dialog and not from m_nShadingStyle, which is -1 until a style is
    // known. The call also sets the fill kind, so changing a colour while the fill is a hatch
    // turns it into a gradient of the dialog's style.
    ApplyGradientColours({.shadingStyle = m_dialog.m_shadingStyle,
                          .colourMode = m_dialog.m_colourMode,
                          .first = m_first->GetCurrentColour(),
                          .second = m_second->GetCurrentColour(),
                          .darkness = m_darkness->value(),
                          .fromTransparency = m_fromBar->value(),
                          .toTransparency = m_toBar->value()},
                         m_dialog.m_fill);
}

void CFillGradientDlg::PaintSample(QPainter& painter, const QRect& area) const {
    const int kind = m_dialog.m_fill.fillKind;
    if (kind == kPathGradientFill || kind == kLinearGradientFill) {
        // EditedFill rather than m_fill, because only the former carries the centre flag of the
        // shading style. The solid colour and the picture stay empty, as gradients use neither.
        PaintFill(painter, area, m_dialog.EditedFill(), {}, {});
    }
}

}  // namespace sketchkit
