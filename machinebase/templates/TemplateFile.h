#pragma once

#include "machinebase/CanvasLimits.h"
#include "platform/archive/Archive.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace stitchbed {

// The template file (.TPL): a version, a count and one record per template.
inline constexpr std::int32_t kTemplateFileVersion = 0x405;
// What a flat machine writes when it exports a single view.
inline constexpr std::int32_t kSingleViewTemplateFileVersion = 0x301;

// The most bytes that one template takes in a file. Its cells are its
// picture, its function lines and the machine's further canvases, each no
// larger than a canvas; saving a template keeps room for 20 further canvases
// (the flat machine has five). The rest, 256 KiB, is ample for the fixed
// fields, the presence bytes and two names as long as a name box takes
// (32767 UTF-16 units each).
inline constexpr qint64 kMaxTemplateCanvases = 2 + 20;
inline constexpr qint64 kMaxTemplateBytes =
    kMaxTemplateCanvases * kMaxCanvasCells + (qint64{1} << 18);
// The largest template file read. The format does not bound the number of
// templates; as many bytes as one template at full size hold a library of
// real templates, each far below a canvas, many times over.
inline constexpr qint64 kMaxTemplateFileBytes = kMaxTemplateBytes;

// Before this version a record has a reserved block in place of the
// function-line fields.
constexpr bool hasTemplateFuncFields(std::int32_t version) {
    return version >= 0x203;
}
constexpr bool hasTemplateSecondName(std::int32_t version) {
    return version >= 0x301;
}
constexpr bool hasTemplateViewBlocks(std::int32_t version) {
    return version >= 0x404;
}

// One further canvas of a template; no cells when the record carries none.
struct TemplateView {
    QString column;
    std::optional<QByteArray> cells;
};

// One template as the file carries it. `image` holds width x height cells,
// `funcData` height x funcWidth cells when `func` is set and funcWidth is
// not 0, else nothing.
struct TemplateRecord {
    QString name;
    QString nameChn;
    bool allowPopup = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t useTimes = 0;
    std::int32_t typeId = -1;
    bool baseUnit = false;
    QByteArray image;
    bool func = false;
    std::uint32_t funcWidth = 0;
    QByteArray funcData;
    // Written from version 0x404 on, one block each, in the machine's order.
    std::vector<TemplateView> views;

    bool hasFuncData() const { return func && funcWidth != 0; }
};

struct TemplateFile {
    std::int32_t version = kTemplateFileVersion;
    std::vector<TemplateRecord> records;
};

// A file newer than this reader knows.
class VEK_EXPORT TemplateVersionError : public platform::ArchiveError {
public:
    TemplateVersionError();
};

// The number of cells of a width x height block, or none when either side or
// the product is beyond the largest canvas.
VEK_EXPORT std::optional<qsizetype> templateCellCount(std::uint64_t width, std::uint64_t height);

// Reads the machine's further canvases of one record, after its base fields.
using TemplateViewReader = std::function<void(
    std::int32_t version, platform::ArchiveReader& archive, TemplateRecord& record)>;

VEK_EXPORT void writeTemplateFile(platform::ArchiveWriter& archive, std::int32_t version,
                                  std::span<const TemplateRecord> records);
// The whole file. Throws TemplateVersionError for a newer version and
// platform::ArchiveError for a file that ends early or holds a block beyond
// the largest canvas.
VEK_EXPORT TemplateFile readTemplateFile(platform::ArchiveReader& archive,
                                         const TemplateViewReader& readViews = {});

// One further canvas: a presence byte, then the record's width x height cells
// when it is set.
VEK_EXPORT void writeTemplateViewBlock(platform::ArchiveWriter& archive, const TemplateView& view);
VEK_EXPORT void readTemplateViewBlock(platform::ArchiveReader& archive, TemplateRecord& record,
                                      const QString& column);

// The width x height cells of a block whose size came from a file; throws
// platform::ArchiveError when the block is beyond the largest canvas or the
// file ends first.
QByteArray readTemplateCells(platform::ArchiveReader& archive, std::uint64_t width,
                             std::uint64_t height);
// Throws as readTemplateCells would, but reads nothing: for making a bitmap
// of a block's size only once the file is known to hold the block.
void requireTemplateCells(const platform::ArchiveReader& archive, std::uint64_t width,
                          std::uint64_t height);

}  // namespace stitchbed
