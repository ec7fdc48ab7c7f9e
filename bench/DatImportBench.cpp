// The imports of other formats at 2000 x 10000 cells: reading a packed DAT
// file (LZSS, then the runs into the cut bitmap) against a memcpy of its
// grid, and importing an exported BMP file set with its side files against
// loading its four bitmaps with QImage, the same for a Marbrel 6.05 set.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/MemcpyCells.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/import/Marbrel605.h"
#include "flatmachine/tests/DatFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kRows = 10000;
// Width of the OPT bitmap in the SET files; the other three bitmaps of a set are kWidth wide.
constexpr int kOptColumns = 106;

// Stripes 40 cells wide whose colours move every 50 rows: 50 runs a row.
std::uint8_t StripeCode(int x, int y) {
    // Codes run from 1 to 8, so no cell is 0, and neighbouring stripes always differ, so their
    // runs cannot merge. Cell (85, 120) gives 1 + (2 + 2) % 8 = 5, and the stripe to its right
    // gives 6.
    return static_cast<std::uint8_t>(1 + (x / 40 + y / 50) % 8);
}

// The constructor writes every input once, and a failed write ends the program through qFatal,
// since no round could run without its file. The folder member is already constructed when the
// body starts, so Path can be used there.
struct Files {
    Files() {
        std::vector<velmartest::DatBytes> rows(kRows, velmartest::DatBytes(kWidth));
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = StripeCode(x, y);
            }
        }
        const velmartest::DatBytes dat = velmartest::PackedDat(velmartest::DatPictureBlock(rows));
        QFile file(Path(u"STRIPES.DAT"_qs));
        // A short write counts as a failure too, because a truncated file would otherwise only
        // show up later, when it is read.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(dat.data()),
                       static_cast<qint64>(dat.size())) != static_cast<qint64>(dat.size())) {
            qFatal("the DAT file was not written");
        }
        WriteSet(u"SET"_qs, kOptColumns);
        WriteSet(u"MARBREL"_qs, velmar::kMarbrelOptColumns);
        QFile ysy(Path(u"SET.YSY"_qs));
        // 16 + 32 * 256 makes 8208 bytes, each of value 1. Only SET gets this side file.
        if (!ysy.open(QIODevice::WriteOnly) || ysy.write(QByteArray(16 + 32 * 256, 1)) < 0) {
            qFatal("the YSY file was not written");
        }
    }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void WriteSet(const QString& base, int optColumns) const {
        for (const char16_t* extension : {u".BMP", u".INA", u".JQD", u".OPT"}) {
            const QString name = base + QString::fromUtf16(extension);
            // Only the OPT bitmap takes the caller's width, which is what sets the two file sets
            // apart.
            QImage bitmap(name.endsWith(u".OPT"_qs) ? optColumns : kWidth, kRows,
                          QImage::Format_Indexed8);
            // A new Indexed8 image has an empty colour table, so it needs entries before the
            // stripe codes are valid indices.
            bitmap.setColorCount(256);
            for (int y = 0; y < kRows; ++y) {
                // Rows are reached through scanLine because QImage pads them to four bytes: 106
                // columns take 108 bytes.
                uchar* line = bitmap.scanLine(y);
                for (int x = 0; x < bitmap.width(); ++x) {
                    line[x] = StripeCode(x, y);
                }
            }
            // The format is named because Qt cannot tell it from suffixes such as INA or OPT.
            if (!bitmap.save(Path(name), "BMP")) {
                qFatal("the file set was not written");
            }
        }
    }

    // Deletes the folder and its files when the static Files object is destroyed at exit.
    QTemporaryDir folder;
};

// Written at the first use, so that a filtered run writes only what it runs.
const Files& SharedFiles() {
    static const Files files;
    return files;
}

void ReadDat(benchmark::State& state, Start start) {
    velmar::CVelmarType machine(u"Morvalt"_qs, {});
    // Asking for the path here writes the files on first use, before the rounds start.
    const QString path = SharedFiles().Path(u"STRIPES.DAT"_qs);
    RunRounds(state, start, [&] {
        const std::unique_ptr<QImage> bitmap = machine.GetDatBitmap(path);
        if (!bitmap || bitmap->size() != QSize(kWidth, kRows)) {
            state.SkipWithError("the DAT file was not read");
            // Leaves only this round's lambda, before a null bitmap could be dereferenced.
            return;
        }
        benchmark::DoNotOptimize(bitmap->constBits());
    });
}

// The grid's cells copied into memory that the set-up only allocated.
void MemcpyGrid(benchmark::State& state, Start start) {
    MemcpyCells(state, start, std::size_t{kRows} * kWidth);
}

void ImportSetOf(benchmark::State& state, Start start, const QString& base) {
    velmar::CVelmarType machine(u"Morvalt"_qs, {});
    const QString path = SharedFiles().Path(base + u".BMP"_qs);
    RunRounds(state, start, [&] {
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        // One bitmap is expected per file of the set; the count also guarantees that back() below
        // has an element.
        if (!machine.ImportFile(path, bitmaps) || bitmaps.size() != 4) {
            state.SkipWithError("the set was not imported");
            return;
        }
        benchmark::DoNotOptimize(bitmaps.back().pBitmap->constBits());
    });
}

// Takes the files before the rounds, so that writing them is not part of a load.
void LoadFourBitmapsOf(benchmark::State& state, Start start, const QString& base) {
    const Files& files = SharedFiles();
    RunRounds(state, start, [&] {
        for (const char16_t* extension : {u".BMP", u".INA", u".JQD", u".OPT"}) {
            const QString name = base + QString::fromUtf16(extension);
            const QImage bitmap(files.Path(name), "BMP");
            benchmark::DoNotOptimize(bitmap.constBits());
        }
    });
}

const ColdAndWarm Dat{"GetDatBitmap", ReadDat, MemcpyGrid, Aim::Ratio(3), Aim::Ratio(3)};
// These wrappers fix the set's name, leaving the state and start signature that the benchmark
// objects take.
void ImportSet(benchmark::State& state, Start start) {
    ImportSetOf(state, start, u"SET"_qs);
}
void LoadFourBitmaps(benchmark::State& state, Start start) {
    LoadFourBitmapsOf(state, start, u"SET"_qs);
}
void ImportMarbrel(benchmark::State& state, Start start) {
    ImportSetOf(state, start, u"MARBREL"_qs);
}
void LoadFourMarbrelBitmaps(benchmark::State& state, Start start) {
    LoadFourBitmapsOf(state, start, u"MARBREL"_qs);
}

const ColdAndWarm BmpSet{"ImportBmpFileSet", ImportSet, LoadFourBitmaps, Aim::Ratio(2),
                         Aim::Ratio(2)};
const ColdAndWarm Marbrel{"ImportMarbrel605", ImportMarbrel, LoadFourMarbrelBitmaps, Aim::Ratio(3),
                          Aim::Ratio(3)};

}  // namespace
