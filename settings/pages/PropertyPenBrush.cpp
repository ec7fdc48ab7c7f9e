/*
 * Shows the line and rectangle dialogs as two tabs and tells callers which pattern is in force.
 * The page holds no pattern values itself; it starts the dialogs and has them apply their own. The
 * static getters work without a page: they read the stored style, look it up in a table of fill,
 * blank and mesh counts, and for the last, custom style take the counts from the store.
 */
#include "settings/pages/PropertyPenBrush.h"

#include "language/LanguageHelper.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/PenBrushDialogs.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace prefsmith {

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
// The custom row must stay last, and the stored style is an index: a row added before it would
// move custom from 9 to 10, and a stored 9 would then mean the new row.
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

// Where a group keeps the style and the custom counts; no mesh key: -1.
struct PatternKeys {
    int (*read)(int key);
    int style;
    int fill;
    int blank;
    int mesh;
};

// The numbers belong to their own reader: key 1 is the fill count for lines but the mesh for
// rectangles, and key 3 is the line size but the rectangle's blank count.
constexpr PatternKeys kLineKeys{GetPenBrushLineParameters, 0, 1, 2, -1};
constexpr PatternKeys kRectKeys{GetPenBrushRectParameters, 0, 2, 3, 1};
constexpr int kLineSize = 3;

// The stored style clamped to the table, and what it draws with.
template <std::size_t N>
Pattern effectivePattern(const std::array<Pattern, N>& patterns, const PatternKeys& keys,
                         int& style) {
    // For lines N is 8, so custom is 7: a stored style of 12 becomes 7 and one of -2 becomes 0.
    // The caller gets the clamped number through `style`; the store keeps its own.
    const int custom = static_cast<int>(N) - 1;
    style = std::clamp(keys.read(keys.style), 0, custom);
    const Pattern& pattern = patterns[static_cast<std::size_t>(style)];
    if (style != custom) {
        return pattern;
    }
    // Stored counts below the custom row are lifted to it: a fill of 0 becomes 1, a blank of -3
    // becomes 0. Without a mesh key the table's mesh is used; a stored mesh is passed on without a
    // bound.
    return {.fill = std::max(keys.read(keys.fill), pattern.fill),
            .blank = std::max(keys.read(keys.blank), pattern.blank),
            .mesh = keys.mesh < 0 ? pattern.mesh : keys.read(keys.mesh)};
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
        // The current caption is the lookup text, so it must still be the untranslated one set in
        // the constructor.
        m_tabs->setTabText(tab, CLanguageHelper::GetLangString(m_tabs->tabText(tab)));
    }
    m_line->OnInitDialog();
    m_rect->OnInitDialog();
}

bool CPropertyPenBrush::OnApply() {
    // The && stops at the first refusal: the rectangle's Apply runs only after the line's has
    // returned true.
    return m_line->Apply() && m_rect->Apply();
}

void CPropertyPenBrush::GetPenBrushLine(int& style, int& fill, int& blank, int& mesh, int& size) {
    const Pattern pattern = effectivePattern(kLinePatterns, kLineKeys, style);
    fill = pattern.fill;
    blank = pattern.blank;
    mesh = 0;
    // Only lines have a stored size, passed on as read; GetPenBrushRect gives a fixed 1.
    size = GetPenBrushLineParameters(kLineSize);
}

void CPropertyPenBrush::GetPenBrushRect(int& style, int& fill, int& blank, int& mesh, int& size) {
    const Pattern pattern = effectivePattern(kBrushPatterns, kRectKeys, style);
    fill = pattern.fill;
    blank = pattern.blank;
    mesh = pattern.mesh;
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

}  // namespace prefsmith
