// The flat machine's pages of the options sheet: its compile options.

#include "flatmachine/VelmarType.h"

#include "flatmachine/compile/CompileAdvance.h"
#include "flatmachine/compile/CompileAutomatic.h"
#include "flatmachine/compile/CompileExpand.h"
#include "flatmachine/compile/CompileIntarsia.h"
#include "flatmachine/compile/CompileJacquard.h"
#include "flatmachine/compile/CompileState.h"

namespace velmar {

std::vector<std::unique_ptr<prefsmith::PropertyPage>> CVelmarType::GetOptionPages() {
    std::vector<std::unique_ptr<prefsmith::PropertyPage>> pages;
    pages.push_back(std::make_unique<CCompileAdvance>(m_compile->m_compileOptions));
    pages.push_back(std::make_unique<CCompileAutomatic>(m_compile->m_compileOptions));
    pages.push_back(std::make_unique<CCompileJacquard>());
    pages.push_back(std::make_unique<CCompileIntarsia>());
    // The grid lists the yarns the pattern uses now; a machine without its
    // canvases keeps the table it has.
    GetYarnExpand();
    pages.push_back(
        std::make_unique<CCompileExpand>(m_compile->m_compileOptions, &m_yarns.m_yarnExpand));
    return pages;
}

}  // namespace velmar
