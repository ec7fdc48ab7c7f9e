#include "drawing/objects/FillSplitParam.h"

#include "drawing/objects/InsertRowColKeys.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace sketchkit {
namespace {

using namespace insertrowcol;

struct Numbers {
    int insert;
    int pass;
};

// The insert and pass numbers that the modes 0 to 5 stand for; any other
// mode takes them from their own keys.
constexpr std::array<Numbers, 6> kModeNumbers = {{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 3}}};

// The leading number of `piece` after blanks, with its sign; 0 without one,
// and the nearest int when it is too long for one.
std::int32_t leadingNumber(QStringView piece) {
    qsizetype at = 0;
    while (at < piece.size() && piece[at].isSpace()) {
        ++at;
    }
    const bool negative = at < piece.size() && piece[at] == u'-';
    if (at < piece.size() && (piece[at] == u'-' || piece[at] == u'+')) {
        ++at;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < piece.size() && piece[at] >= u'0' && piece[at] <= u'9'; ++at) {
        value = std::min(value * 10 + (piece[at].unicode() - u'0'), kLimit);
    }
    value = negative ? -value : std::min(value, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

// The comma-separated numbers of `text` up to the first empty entry.
std::vector<std::uint32_t> parseColours(const QString& text) {
    std::vector<std::uint32_t> colours;
    for (const QStringView piece : QStringView(text).split(u',')) {
        if (piece.isEmpty()) {
            break;
        }
        colours.push_back(static_cast<std::uint32_t>(leadingNumber(piece)));
    }
    return colours;
}

bool isDeletion(int shape) {
    return shape == kDeleteRowShape || shape == kDeleteColumnShape;
}

}  // namespace

stitchbed::SplitParamTag FillSplitParam(int shape, const QImage* clipBitmap,
                                        const QString& viewType) {
    stitchbed::SplitParamTag param;
    param.shape = shape;
    param.mode = GetInsertRowColParameters(kMode);
    if (param.mode >= 0 && param.mode < static_cast<int>(kModeNumbers.size())) {
        param.insertNumber = kModeNumbers[static_cast<std::size_t>(param.mode)].insert;
        param.passNumber = kModeNumbers[static_cast<std::size_t>(param.mode)].pass;
    } else {
        param.insertNumber = GetInsertRowColParameters(kInsertNumber);
        param.passNumber = GetInsertRowColParameters(kPassNumber);
    }
    param.incrementInsert = GetInsertRowColParameters(kIncrementInsert);
    param.incrementPass = GetInsertRowColParameters(kIncrementPass);
    param.localSplit = GetInsertRowColParameters(kLocalSplit);
    param.splitFuncLine = GetInsertRowColParameters(kSplitFuncLine);
    if (isDeletion(shape)) {
        param.deleteByColor = GetInsertRowColParameters(kDeleteColorId);
        param.deleteColor = GetInsertRowColParameters(kDeleteUseColorId);
        // A deletion by colour never splits the function line.
        if (param.deleteByColor != 0) {
            param.splitFuncLine = 0;
        }
        return param;
    }
    param.useClip = GetInsertRowColParameters(kUseClip);
    param.fillAvailable = GetInsertRowColParameters(kFillAvailable);
    param.clipBitmap = clipBitmap;
    param.insertByColor = GetInsertRowColParameters(kInsertColorId);
    param.viewType = viewType;
    if (param.insertByColor != 0) {
        QString colours;
        GetInsertRowColStringParameters(kInsertColors, colours);
        param.insertColors = parseColours(colours);
    }
    return param;
}

}  // namespace sketchkit
