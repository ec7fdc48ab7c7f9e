// The flat machine's part of a pattern document: the pattern size, the
// machine description, the carrier positions and yarn records, the user
// micros and the back-intarsia grid, each by the document's version.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/SectionIo.h"
#include "flatmachine/commands/FloatLineSection.h"
#include "machinebase/SectionReading.h"
#include "platform/archive/Archive.h"

#include <span>

namespace velmar {
namespace {

const QString kSource = QStringLiteral(".\\VelmarType");

constexpr std::uint32_t kTaggedVersion = 0x108;
constexpr std::uint32_t kSizedVersion = 0x107;
constexpr std::uint32_t kDescribedVersion = 0x105;
constexpr std::size_t kStoredYarnPositions = 16;
constexpr std::size_t kStoredYarnRecordBytes = 256;

const QString kKnitView = QStringLiteral("VIEW_TYPE_KNIT");

struct Section {
    const char16_t* tag;
    int line;
    const char16_t* error;
};
constexpr Section kYsy{u"YSY", 1615, u"ysy section err."};
constexpr Section kUwd{u"UWD", 1678, u"uwd section err."};
constexpr Section kBackIntarsia{u"1X1", 1738, u"1x1 section err."};

class Writer : public SectionWriter {
public:
    using SectionWriter::SectionWriter;

    void Tag(const Section& section) { m_archive.writeString(QStringView(section.tag)); }
    void Block(std::vector<std::uint8_t>& bytes) {
        m_archive.writeI32(static_cast<std::int32_t>(bytes.size()));
        Bytes(bytes);
    }
    void Grid(int& rows, int& columns, CVelmarType::BackIntarsiaGrid& grid) {
        m_archive.writeI32(rows);
        m_archive.writeI32(columns);
        for (int r = 0; rows > 0 && columns > 0 && r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                m_archive.writeI32(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            }
        }
    }
};

// Every size is checked against its bounds and the bytes left before
// anything is made of that size.
class Reader : public SectionReader {
public:
    using SectionReader::SectionReader;

    void Tag(const Section& section) {
        stitchbed::expectSectionTag(m_archive, QString::fromUtf16(section.tag), kSource,
                                    section.line, QString::fromUtf16(section.error));
    }
    void Block(std::vector<std::uint8_t>& bytes) {
        const std::int32_t count = m_archive.readI32();
        if (count < 0 || count > m_archive.remaining()) {
            Fail(kUwd);
        }
        const QByteArrayView read = m_archive.viewBytes(count);
        bytes.assign(read.begin(), read.end());
    }
    void Grid(int& rows, int& columns, CVelmarType::BackIntarsiaGrid& grid) {
        const std::int32_t storedRows = m_archive.readI32();
        const std::int32_t storedColumns = m_archive.readI32();
        const auto inGrid = [](std::int32_t side) {
            return side >= 0 && side <= CVelmarType::kBackIntarsiaSide;
        };
        if (!inGrid(storedRows) || !inGrid(storedColumns)) {
            Fail(kBackIntarsia);
        }
        rows = storedRows;
        columns = storedColumns;
        for (int r = 0; rows > 0 && columns > 0 && r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    m_archive.readI32();
            }
        }
    }

private:
    [[noreturn]] void Fail(const Section& section) const {
        stitchbed::failSectionRead(kSource, section.line, QString::fromUtf16(section.error));
    }
};

// Whether a canvas read from a document is as large as the pattern the
// document says it holds: the function lines as high, the PAT canvas, a
// picture of its own size, in any case.
bool HasPatternSize(const stitchbed::CanvasInfoTag& canvas, QSize pattern) {
    if (canvas.isViewType(u"VIEW_TYPE_PAT")) {
        return true;
    }
    if (canvas.isViewType(stitchbed::kViewTypeFuncLine)) {
        return canvas.szCanvas.height() == pattern.height();
    }
    return canvas.szCanvas == pattern;
}

}  // namespace

template <typename Io>
void CVelmarType::VisitFlatPart(Io& io, std::uint32_t version) {
    if (version >= kSizedVersion) {
        io.Int(m_pattern.m_nCanvasWidth);
        io.Int(m_pattern.m_nCanvasHeight);
    }
    if (version >= kDescribedVersion) {
        for (int& field : m_flatInfo.values) {
            io.Int(field);
        }
    }
    const bool tagged = version == kTaggedVersion;
    if (tagged) {
        io.Tag(kYsy);
    }
    io.Bytes(std::span(m_yarns.m_yarnPos).first(kStoredYarnPositions));
    for (YarnRecord& record : m_yarns.m_yarnSettings) {
        io.Bytes(std::span(record).first(kStoredYarnRecordBytes));
    }
    if (tagged) {
        io.Tag(kUwd);
    }
    io.Block(m_pattern.m_uwdData);
    if (tagged) {
        io.Tag(kBackIntarsia);
    }
    io.Grid(m_pattern.m_nBackIntarsiaRows, m_pattern.m_nBackIntarsiaCols, m_pattern.m_backIntarsia);
}

void CVelmarType::Serialize(platform::ArchiveWriter& archive, std::uint32_t version, const QString&,
                            QObject* document) {
    Writer writer(archive);
    VisitFlatPart(writer, version);
    CStitchbedType::Serialize(archive, version, kKnitView, document);
}

// The compile reads a function-line canvas of exactly 106 columns, and
// every canvas over the pattern's cells: a document with other sizes is
// refused rather than compiled from wrong cells.
void CVelmarType::Serialize(platform::ArchiveReader& archive, std::uint32_t version, const QString&,
                            QObject* document) {
    Reader reader(archive);
    VisitFlatPart(reader, version);
    CStitchbedType::Serialize(archive, version, kKnitView, document);

    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (version < kSizedVersion && GetCanvasInfo(canvas, kKnitView)) {
        m_pattern.m_nCanvasWidth = static_cast<int>(canvas->rcData.width());
        m_pattern.m_nCanvasHeight = static_cast<int>(canvas->rcData.height());
    }
    canvas = nullptr;
    if (GetCanvasInfo(canvas, stitchbed::kViewTypeFuncLine.toString()) && canvas != nullptr &&
        canvas->szCanvas.width() != static_cast<int>(compile::FuncLineColumns)) {
        stitchbed::failSectionRead(
            kSource, 1973,
            QString::asprintf("Serialize() func view width = [%d] err.", canvas->szCanvas.width()));
    }
    // Documents that store the pattern size never hold a canvas of another.
    const QSize pattern(m_pattern.m_nCanvasWidth, m_pattern.m_nCanvasHeight);
    for (int index = 0; version >= kSizedVersion && GetCanvasInfo(canvas, index); ++index) {
        if (canvas != nullptr && !HasPatternSize(*canvas, pattern)) {
            stitchbed::failSectionRead(kSource, __LINE__,
                                       QStringLiteral("Serialize() %1 size = [%2 x %3] err.")
                                           .arg(canvas->strViewType)
                                           .arg(canvas->szCanvas.width())
                                           .arg(canvas->szCanvas.height()));
        }
    }
}

// "Contents" keeps the layout that every reader of it knows, which has no
// section for the float-line areas: they travel in a stream of their own.
std::vector<platform::CompoundStream> CVelmarType::GetDocumentStreams() {
    if (m_buoyancyAreas.empty()) {
        return {};
    }
    return {{kFloatLineStream.toString(), FloatLineSectionBytes(m_buoyancyAreas)}};
}

void CVelmarType::ReadDocumentStreams(const stitchbed::DocumentStreamSource& streams) {
    const std::optional<QByteArray> floatLines = streams(kFloatLineStream);
    m_buoyancyAreas = floatLines ? ReadFloatLineSection(*floatLines)
                                 : std::vector<compile::tagBuoyancyLineArea>{};
}

void CVelmarType::SetBackIntarsia(int rows, int columns, const BackIntarsiaGrid& grid) {
    m_pattern.m_nBackIntarsiaRows = std::clamp(rows, 0, kBackIntarsiaSide);
    m_pattern.m_nBackIntarsiaCols = std::clamp(columns, 0, kBackIntarsiaSide);
    m_pattern.m_backIntarsia = grid;
}

}  // namespace velmar
