// The files that the compile program reads beside a saved pattern document,
// all named after the document: N.BMP, N.INA, ... for the document N.VEK.

#include "flatmachine/DocumentPath.h"
#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "language/LanguageHelper.h"
#include "machinebase/files/PatternFileSet.h"
#include "platform/folders/Folders.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/BmpFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmar {
namespace {

using stitchbed::CanvasInfoTag;

struct CompileCanvasFile {
    const char16_t* viewType;
    const char16_t* suffix;
};
// The knit canvas comes first: its file is the one the compile is started with.
constexpr std::array<CompileCanvasFile, 4> kCompileCanvasFiles{{
    {u"VIEW_TYPE_KNIT", u".BMP"},
    {u"VIEW_TYPE_INTARSIA", u".INA"},
    {u"VIEW_TYPE_JACQUARD", u".JQD"},
    {u"VIEW_TYPE_FUNC_LINE", u".OPT"},
}};

// Every needle of the needle row takes part.
constexpr int kNeedleInUse = 1;

// The suffix of the compile file of `canvas`; empty for a canvas that has none.
QString CompileSuffix(const CanvasInfoTag& canvas) {
    const auto file = std::find_if(
        kCompileCanvasFiles.begin(), kCompileCanvasFiles.end(),
        [&canvas](const CompileCanvasFile& entry) { return canvas.isViewType(entry.viewType); });
    return file == kCompileCanvasFiles.end() ? QString() : QString::fromUtf16(file->suffix);
}

// The compile takes no group markers: the column in front of the first line
// of each type becomes 0 over that line's rows. `copy` holds the canvas's
// data rectangle.
void ClearGroupMarkers(QImage& copy, const CanvasInfoTag& canvas) {
    const platform::Rect bounds{0, 0, copy.width(), copy.height()};
    for (const stitchbed::FuncLineItem& item : canvas.funcItemsInUse()) {
        if (item.byTypeIndex != 1) {
            continue;
        }
        const int x = item.rcColumn.left - 1 - canvas.rcData.left;
        const platform::Rect marker =
            platform::Rect{x, item.rcColumn.top - canvas.rcData.top, x + 1,
                           item.rcColumn.bottom - canvas.rcData.top}
                .intersected(bounds);
        for (int y = marker.top; y < marker.bottom && !marker.isEmpty(); ++y) {
            copy.scanLine(y)[marker.left] = 0;
        }
    }
}

// Gathers the compile files of one save, writes them into its file set side
// by side and tells the user once of every file it could not write, with
// the reason.
class CompileFileWriter {
public:
    explicit CompileFileWriter(stitchbed::PatternFileSet& files) : m_files(files) {}

    void Add(const QString& path, QImage bitmap) {
        if (bitmap.isNull()) {
            Fail(path, CLanguageHelper::GetLangString(u"the canvas holds no cells to write"_qs));
            return;
        }
        m_newFiles.push_back(
            {path, [bitmap = std::move(bitmap)](QIODevice& device, QString& reason) {
                 return handykit::WriteBmp(bitmap, device, &reason);
             }});
    }

    void Add(const QString& path, QByteArray bytes) {
        m_newFiles.push_back({path, stitchbed::PatternFileSet::writingOf(std::move(bytes))});
    }

    // Writes the files gathered.
    void Write() {
        const std::vector<std::optional<QString>> refusals = m_files.write(m_newFiles);
        for (std::size_t i = 0; i < m_newFiles.size(); ++i) {
            if (refusals[i]) {
                Fail(m_newFiles[i].target, *refusals[i]);
            }
        }
        m_newFiles.clear();
    }

    // False, after telling the user, when a file was not written: then none
    // is, so that no compile takes inputs of two saves.
    bool Report(const QString& documentPath) {
        if (m_failures.empty()) {
            return true;
        }
        m_files.dropCompileFiles();
        QStringList lines{CLanguageHelper::GetLangString(u"export failure."_qs)};
        for (const QString& failure : m_failures) {
            lines << failure;
        }
        lines
            << CLanguageHelper::GetLangString(
                   u"The pattern %1 itself is saved without its compile files, which a compile needs: save it again once they can be written."_qs)
                   .arg(documentPath);
        prefsmith::Message(lines.join(u'\n'));
        return false;
    }

private:
    void Fail(const QString& path, const QString& problem) {
        m_files.drop(path);
        m_failures.push_back(u"%1: %2"_qs.arg(path, problem));
    }

    stitchbed::PatternFileSet& m_files;
    std::vector<stitchbed::PatternFileSet::NewFile> m_newFiles;
    std::vector<QString> m_failures;
};

}  // namespace

bool CVelmarType::CompileCanvas(const QString& path, stitchbed::PatternFileSet& compileFiles) {
    CStitchbedType::CompileCanvas(path, compileFiles);
    const QString base = CompileFileBase(path);
    m_strCompileName = base + QString::fromUtf16(kCompileCanvasFiles.front().suffix);

    CompileFileWriter files(compileFiles);
    for (const std::unique_ptr<CanvasInfoTag>& canvas : m_canvases) {
        const QString suffix = CompileSuffix(*canvas);
        if (canvas->pBitmap && !suffix.isEmpty()) {
            files.Add(base + suffix, CompileBitmap(*canvas));
        }
    }
    if (const QImage* knit =
            GetCanvasBitmap(QString::fromUtf16(kCompileCanvasFiles.front().viewType))) {
        QImage needles(knit->width(), 1, QImage::Format_Indexed8);
        needles.setColorTable(GetCanvasPalette({})->colorTable());
        needles.fill(kNeedleInUse);
        files.Add(base + u".PXP"_qs, needles);
    }
    files.Add(base + u".YSY"_qs, m_yarns.YsyFile());

    const QString userMicros = base + u".UWD"_qs;
    if (m_pattern.m_uwdData.empty()) {
        compileFiles.drop(userMicros);
    } else {
        files.Add(userMicros, QByteArrayView(m_pattern.m_uwdData).toByteArray());
    }
    const QString backIntarsia = base + u".1X1"_qs;
    if (m_pattern.m_nBackIntarsiaRows < 1 || m_pattern.m_nBackIntarsiaCols < 1) {
        compileFiles.drop(backIntarsia);
    } else {
        files.Add(backIntarsia, BackIntarsiaBitmap());
    }
    files.Write();
    return files.Report(path);
}

void CVelmarType::GetGlovesConfigurationFile(QString& path) const {
    // A shipped configuration is copied to the per-user CfgFiles once; the
    // user's copy is the one compiles read.
    QString unseeded;
    platform::seedUserFile(GetDllPath(), u"CfgFiles/KG.CFG"_qs, &unseeded);
    path = compile::CCompileAssist::GetDefaultGlovesConfigurationFile();
}

QImage CVelmarType::CompileBitmap(const CanvasInfoTag& canvas) {
    if (canvas.pBitmap->format() != QImage::Format_Indexed8 || canvas.rcData.isEmpty()) {
        return {};
    }
    // A canvas whose data fill it and that holds its palette's colours goes
    // out as it is: the copy shares its cells until something writes to it.
    const QImage& cells = *canvas.pBitmap;
    const QRect data = canvas.rcData.toQRect();
    QImage copy = data == cells.rect() ? cells : cells.copy(data);
    if (canvas.isViewType(stitchbed::kViewTypeFuncLine)) {
        ClearGroupMarkers(copy, canvas);
    }
    if (const QList<QRgb> colours = GetCanvasPalette(canvas.strViewType)->colorTable();
        copy.colorTable() != colours) {
        copy.setColorTable(colours);
    }
    return copy;
}

// Cell (x, y) holds the low byte of grid cell [y][x].
QImage CVelmarType::BackIntarsiaBitmap() {
    QImage bitmap(m_pattern.m_nBackIntarsiaCols, m_pattern.m_nBackIntarsiaRows,
                  QImage::Format_Indexed8);
    bitmap.setColorTable(GetCanvasPalette({})->colorTable());
    for (int y = 0; y < m_pattern.m_nBackIntarsiaRows; ++y) {
        const auto& cells = m_pattern.m_backIntarsia[static_cast<std::size_t>(y)];
        std::uint8_t* row = bitmap.scanLine(y);
        for (int x = 0; x < m_pattern.m_nBackIntarsiaCols; ++x) {
            row[x] = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(x)] & 0xFF);
        }
    }
    return bitmap;
}

}  // namespace velmar
