#include "compiler/progress/ProgressDlg.h"

#include "compiler/errors/CompileMessages.h"
#include "compiler/progress/ProgressWindow.h"

#include <QApplication>

#include <algorithm>

namespace compile {

namespace {

// Widgets need a widget application with a screen to show them on; the
// offscreen and minimal platforms have none that anybody sees.
bool hasScreen() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::primaryScreen() == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

std::unique_ptr<ProgressView> openWindow(QWidget* owner) {
    if (!hasScreen()) {
        return nullptr;
    }
    return std::make_unique<ProgressWindow>(owner);
}

}  // namespace

CProgressDlg::CProgressDlg(QWidget* owner) : CProgressDlg(openWindow(owner)) {}

CProgressDlg::CProgressDlg(std::unique_ptr<ProgressView> view) : m_view(std::move(view)) {
    SetRange(kInitialRange);
    if (m_view) {
        m_view->showText(m_text);
    }
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::SetProgress(int position, std::uint32_t code) {
    // The bar stops at its ends, as the text goes on counting.
    m_position = std::clamp(position, 0, m_upper);
    if (!m_view) {
        m_unformatted = UnformattedText{code, position};
        return;
    }
    m_unformatted.reset();
    m_text = FormatCompileMessage(code, {position});
    m_view->showPosition(m_position);
    m_view->showText(m_text);
}

const QString& CProgressDlg::text() const {
    if (m_unformatted) {
        m_text = FormatCompileMessage(m_unformatted->code, {m_unformatted->position});
        m_unformatted.reset();
    }
    return m_text;
}

void CProgressDlg::SetRange(int upper) {
    m_upper = std::max(upper, 0);
    m_position = 0;
    if (m_view) {
        m_view->showRange(m_upper);
    }
}

}  // namespace compile
