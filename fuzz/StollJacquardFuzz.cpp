// A Stoll jacquard file over any bytes: it is refused, or its PAT image
// holds one row of the file's width per line behind the header, unpacks into
// a needle map whose lookups stay inside their rows, and trims to an even
// width of at least 8 needles. The same bytes taken as a PAT image are
// unpacked and trimmed without reading past them.

#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/PatImage.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <optional>
#include <span>
#include <vector>

namespace {

using namespace compile::stoll;
using vekfuzz::require;

void checkLookups(const JacquardMap& map) {
    for (int row = 0; row <= map.Height() + 1; ++row) {
        for (const int needle :
             {map.GetJacquardRowFirstNeedle(row), map.GetJacquardRowLastNeedle(row)}) {
            require(needle >= -3 && needle != 0);
            require(needle < 0 || static_cast<std::size_t>(needle) <= map.CellCount());
        }
    }
}

void checkTrimmed(std::vector<std::uint8_t> image) {
    const bool whole = ReadPatShape(image).has_value();
    const std::vector<std::uint8_t> before = image;
    TrimPatWidth(image);
    if (!whole) {
        require(image == before);
        return;
    }
    const std::optional<PatImageShape> trimmed = ReadPatShape(image);
    require(trimmed && trimmed->width % 2 == 0 && trimmed->width >= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    checkLookups(JacquardMap::UnpackJacquardMap(input));
    checkTrimmed({input.begin(), input.end()});

    StollJacquardFile file;
    if (file.ReadJacquardText(vekfuzz::inputBytes(data, size)) != 0) {
        require(file.Lines().empty() && !file.BuildPatImage());
        return 0;
    }
    const std::optional<std::vector<std::uint8_t>> image = file.BuildPatImage();
    require(image.has_value());
    const std::optional<PatImageShape> shape = ReadPatShape(*image);
    require(shape && static_cast<std::size_t>(shape->height) == file.Lines().size());
    require(image->size() == (file.Lines().size() + 1) * shape->rowBytes);
    checkLookups(JacquardMap::UnpackJacquardMap(*image));
    checkTrimmed(*image);

    for (const JAC_EXTLINE& line : file.Lines()) {
        const int row = file.FindJacquardLineFromEnd(line.LineNo);
        require(row >= 1 && static_cast<std::size_t>(row) <= file.Lines().size());
        int first = 0;
        int last = 0;
        for (const QChar symbol : line.Pattern2) {
            require(file.FindJacquardRun(line.LineNo, symbol, first, last) != 0 ||
                    (first >= 1 && first <= last));
        }
    }
    return 0;
}
