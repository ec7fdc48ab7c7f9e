#include "settings/pages/PropertyPenBrush.h"

#include "language/LanguageHelper.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/PenBrushDialogs.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

struct Pattern {
    int fill;
    int blank;
    int mesh;
};

// The predefined styles by index; the last, custom, row holds the lower bounds
// of the stored custom counts.
constexpr std::array<Pattern, 8> kLinePatterns{
    {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {2, 1, 0}, {2, 2, 0}, {1, 0, 0}}};
constexpr std::array<Pattern, 10> kBrushPatterns{{{1, 0, 0},
                                                  {1, 1, 0},
                                                  {1, 2, 0},
                                                  {1, 3, 0},
                                                  {1, 4, 0},
                                                  {2, 1, 0},
                                                  {2, 2, 0},
                                                  {1, 1, 1},
                                                  {2, 2, 1},
                                                  {1, 0, 0}}};

// PenBrushLine keys.
constexpr int kLineStyle = 0;
constexpr int kLineFill = 1;
constexpr int kLineBlank = 2;
constexpr int kLineSize = 3;

// PenBrushRect keys.
constexpr int kRectStyle = 0;
constexpr int kRectIsMesh = 1;
constexpr int kRectFill = 2;
constexpr int kRectBlank = 3;

template <std::size_t N>
int clampedStyle(int style, const std::array<Pattern, N>&) {
    return std::clamp(style, 0, static_cast<int>(N) - 1);
}

}  // namespace

CPropertyPenBrush::CPropertyPenBrush(QWidget* parent)
    : PropertyPage(u"Pen And Brush"_qs, parent),
      m_line(new CPenBrushLineDlg(this)),
      m_rect(new CPenBrushRectDlg(this)),
      m_tabs(new QTabWidget) {
    m_tabs->addTab(m_line, u"Line"_qs);
    m_tabs->addTab(m_rect, u"Rectangle"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
}

void CPropertyPenBrush::OnInitDialog() {
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        m_tabs->setTabText(tab, CLanguageHelper::GetLangString(m_tabs->tabText(tab)));
    }
    m_line->OnInitDialog();
    m_rect->OnInitDialog();
}

bool CPropertyPenBrush::OnApply() {
    return m_line->Apply() && m_rect->Apply();
}

void CPropertyPenBrush::GetPenBrushLine(int& style, int& fill, int& blank, int& mesh, int& size) {
    style = clampedStyle(GetPenBrushLineParameters(kLineStyle), kLinePatterns);
    const Pattern& pattern = kLinePatterns[static_cast<std::size_t>(style)];
    const bool custom = style == static_cast<int>(kLinePatterns.size()) - 1;
    fill = custom ? std::max(GetPenBrushLineParameters(kLineFill), pattern.fill) : pattern.fill;
    blank = custom ? std::max(GetPenBrushLineParameters(kLineBlank), pattern.blank) : pattern.blank;
    mesh = 0;
    size = GetPenBrushLineParameters(kLineSize);
}

void CPropertyPenBrush::GetPenBrushRect(int& style, int& fill, int& blank, int& mesh, int& size) {
    style = clampedStyle(GetPenBrushRectParameters(kRectStyle), kBrushPatterns);
    const Pattern& pattern = kBrushPatterns[static_cast<std::size_t>(style)];
    const bool custom = style == static_cast<int>(kBrushPatterns.size()) - 1;
    fill = custom ? std::max(GetPenBrushRectParameters(kRectFill), pattern.fill) : pattern.fill;
    blank = custom ? std::max(GetPenBrushRectParameters(kRectBlank), pattern.blank) : pattern.blank;
    mesh = custom ? GetPenBrushRectParameters(kRectIsMesh) : pattern.mesh;
    size = 1;
}

void CPropertyPenBrush::GetPenBrush(int& style, int& fill, int& blank, int& mesh, int& size,
                                    bool line) {
    if (line) {
        GetPenBrushLine(style, fill, blank, mesh, size);
    } else {
        GetPenBrushRect(style, fill, blank, mesh, size);
    }
}
