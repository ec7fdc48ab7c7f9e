#pragma once

// A swatch in a folder of its own, and its compile into the machine file set
// beside it, in this process or by the compile program: plain jersey, a
// three-colour jacquard with backing kind 2 over the same jersey, or jersey
// in three intarsia areas (knit mode 81) of carriers 3, 4 and 5. The largest
// swatches are 1000 needles wide: 5000 rows of plain jersey; each jacquard
// row writes six PAT lines, and CNT pages name PAT lines up to 16383 only,
// so the jacquard swatch has the 2700 rows that fit, the intarsia swatch, of
// three lines a row, 4000.
#include "cntcompiler/tests/InProcessCompile.h"
#include "cntcompiler/tests/TestBitmap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace vekbench {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Runs `program` with `words` as the plug-in starts the compile program:
// empty when it ended with exit code 0, else what went wrong.
inline QString RunProgram(const QString& program, const QStringList& words) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    child.start(program, words);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
        return program + u" did not finish: "_qs + child.errorString();
    }
    return child.exitCode() == 0 ? QString() : QString::fromUtf8(child.readAllStandardError());
}

enum class SwatchKind { Plain, Jacquard, Intarsia };

struct SwatchSize {
    std::uint32_t needles = 0;
    std::uint32_t rows = 0;
};

class CompiledSwatch {
public:
    // The files the compile reads and those it writes, by extension.
    inline static const QStringList Inputs{u"BMP"_qs, u"OPT"_qs, u"INA"_qs, u"YSY"_qs};
    inline static const QStringList Outputs{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs};

    // The largest swatch of the kind.
    static SwatchSize LargestOf(SwatchKind kind) {
        switch (kind) {
            case SwatchKind::Jacquard:
                return {1000, 2700};
            case SwatchKind::Intarsia:
                return {1000, 4000};
            case SwatchKind::Plain:
                break;
        }
        return {1000, 5000};
    }

    explicit CompiledSwatch(SwatchKind kind = SwatchKind::Plain)
        : CompiledSwatch(kind, LargestOf(kind)) {}

    CompiledSwatch(SwatchKind kind, SwatchSize size) : m_size(size) {
        const std::uint32_t needles = size.needles;
        const std::uint32_t rows = size.rows;
        pellok::test::TestBitmap knit(needles, rows);
        pellok::test::TestBitmap options(110, rows);
        pellok::test::TestBitmap jacquard(needles, rows);
        const bool jacquardRows = kind == SwatchKind::Jacquard;
        const bool intarsiaRows = kind == SwatchKind::Intarsia;
        for (std::uint32_t row = 0; row < rows; ++row) {
            knit.FillRow(row, Jersey);
            options.Set(FirstCarrierColumn, row, Carrier);
            if (jacquardRows) {
                options.Set(KnitModeColumn, row, ThreeColours)
                    .Set(SubKindColumn, row, FullBacking)
                    .Set(RecordColumn, row, 1);
                for (std::uint32_t x = 0; x < needles; ++x) {
                    jacquard.Set(x, row, static_cast<std::uint8_t>(1 + (x / 4 + row / 4) % 3));
                }
            }
            if (intarsiaRows) {
                options.Set(KnitModeColumn, row, Intarsia).Set(SubKindColumn, row, AreaRows);
                for (std::uint32_t x = 0; x < needles; ++x) {
                    jacquard.Set(x, row, static_cast<std::uint8_t>(Carrier + x * 3 / needles));
                }
            }
        }
        WriteFile(Path(u"BMP"_qs), Bytes(knit.File()));
        WriteFile(Path(u"OPT"_qs), Bytes(options.File()));
        WriteFile(Path(u"INA"_qs), Bytes(jacquard.File()));
        QByteArray sides(16, '\0');
        sides[Carrier - 1] = 1;
        if (jacquardRows || intarsiaRows) {
            sides[Carrier] = 1;
            sides[Carrier + 1] = 1;
        }
        if (jacquardRows) {
            // Record 1: colours 1, 2 and 3 with carriers 3, 4 and 5 on systems 1, 2 and 3.
            sides.append(QByteArray("\x13\x24\x35", 3).leftJustified(256, '\0'));
        }
        WriteFile(Path(u"YSY"_qs), sides);
    }

    SwatchSize Size() const { return m_size; }
    double Cells() const { return static_cast<double>(m_size.needles) * m_size.rows; }

    // The swatch's files share this path and differ in their extension.
    QString BasePath() const { return QDir(m_folder.path()).filePath(u"swatch"_qs); }
    QString Path(const QString& extension) const { return BasePath() + u'.' + extension; }

    // Answers the messages of a failed compile, empty on success.
    QString Compile() const {
        const pellok::test::InProcessResult result = pellok::test::CompileInProcess(Words());
        return result.succeeded ? QString() : QString::fromStdString(result.log).right(400);
    }

    // The same compile by the compile program `program`, started as the
    // plug-in starts it.
    QString CompileWith(const QString& program) const { return RunProgram(program, Words()); }

    // The paths of the files the compile reads.
    QStringList InputPaths() const {
        QStringList paths;
        for (const QString& extension : Inputs) {
            paths << Path(extension);
        }
        return paths;
    }

private:
    static constexpr std::uint8_t Jersey = 1;
    static constexpr std::uint8_t Carrier = 3;
    static constexpr std::uint32_t FirstCarrierColumn = 59;
    static constexpr std::uint32_t KnitModeColumn = 54;
    static constexpr std::uint32_t SubKindColumn = 55;
    static constexpr std::uint32_t RecordColumn = 56;
    static constexpr std::uint8_t ThreeColours = 31;
    static constexpr std::uint8_t FullBacking = 2;
    static constexpr std::uint8_t Intarsia = 81;
    static constexpr std::uint8_t AreaRows = 1;

    QStringList Words() const {
        return {u"FILE="_qs + Path(u"BMP"_qs), u"QUIET=1"_qs, u"LANGUAGE=english"_qs};
    }

    static QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    SwatchSize m_size;
    QTemporaryDir m_folder;
};

}  // namespace vekbench
