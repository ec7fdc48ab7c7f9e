/*
 * Adds pages to a tab widget, passing each caption through the language helper first.
 */
#include "drawing/pickers/MyTabCtrl.h"

#include "language/LanguageHelper.h"

namespace sketchkit {

CMyTabCtrl::CMyTabCtrl(QWidget* parent) : QTabWidget(parent) {}

void CMyTabCtrl::AddTab(QWidget* page, const QString& caption) {
    addTab(page, CLanguageHelper::GetLangString(caption));
}

}  // namespace sketchkit
