#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "machinebase/MainWindowSends.h"

#include <QWidget>

namespace velmar {

using compile::CCompileAssist;

std::optional<UserMicroCells> CVelmarType::BuildUserMicroColors(bool front) {
    stitchbed::CanvasInfoTag* knit = nullptr;
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    if (m_pattern.m_uwdData.empty() || !GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs) ||
        !GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString()) || !knit->pBitmap ||
        knit->pBitmap->format() != QImage::Format_Indexed8) {
        return std::nullopt;
    }
    const QImage& cells = *knit->pBitmap;
    const auto micro = [&](int row) {
        return GetFuncLineValue(*funcLine, row, funcline::kUserMicroGroup);
    };
    // From the bottom row up to the pattern's end mark, the user-micro
    // colours of rows that name a user micro.
    QRect found;
    const int width = cells.width();
    for (int y = cells.height() - 1; y >= 0; --y) {
        if (GetFuncLineValue(*funcLine, y, funcline::kEndMark) != 0) {
            break;
        }
        if (micro(y) == 0) {
            continue;
        }
        const uchar* row = cells.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (CCompileAssist::IsUserMicroColor(row[x])) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    if (found.isEmpty()) {
        return std::nullopt;
    }
    QImage yarns(found.size(), QImage::Format_Indexed8);
    yarns.setColorTable(cells.colorTable());
    for (int y = found.top(); y <= found.bottom(); ++y) {
        const uchar* row = cells.constScanLine(y);
        uchar* out = yarns.scanLine(y - found.top());
        for (int x = found.left(); x <= found.right(); ++x) {
            out[x - found.left()] =
                CCompileAssist::GetUwdYarnNumber(micro(y), row[x], m_pattern.m_uwdData, front);
        }
    }
    return UserMicroCells{.bitmap = std::move(yarns), .topLeft = found.topLeft()};
}

// The yarn numbers replace the user-micro colours where they stand: they
// are placed at once, at the cells they were read from, until pastes can be
// placed by hand.
bool CVelmarType::ExecuteUserMicroColor(QWidget* mainWindow, bool front) {
    std::optional<UserMicroCells> yarns = BuildUserMicroColors(front);
    if (!yarns) {
        return false;
    }
    const stitchbed::BitmapPasteTag paste{.bitmap = std::move(yarns->bitmap),
                                          .viewType = u"VIEW_TYPE_KNIT"_qs,
                                          .embed = 0,
                                          .pasteMode = 0,
                                          .point = yarns->topLeft};
    stitchbed::SendPasteBitmap(mainWindow, paste);
    return true;
}

}  // namespace velmar
