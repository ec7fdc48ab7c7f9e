#pragma once

// A 1000-needle swatch in a folder of its own, and its compile in this
// process into the machine file set beside it: 5000 rows of plain jersey, a
// three-colour jacquard with backing kind 2 over the same jersey, or jersey
// in three intarsia areas (knit mode 81) of carriers 3, 4 and 5. Each
// jacquard row writes six PAT lines, and CNT pages name PAT lines up to
// 16383 only: the jacquard swatch has the 2700 rows that fit, the intarsia
// swatch, of three lines a row, 4000.
#include "cntcompiler/tests/InProcessCompile.h"
#include "cntcompiler/tests/TestBitmap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

enum class SwatchKind { Plain, Jacquard, Intarsia };

class CompiledSwatch {
public:
    static constexpr std::uint32_t Needles = 1000;
    static constexpr std::uint32_t PlainRows = 5000;
    static constexpr std::uint32_t JacquardRows = 2700;
    static constexpr std::uint32_t IntarsiaRows = 4000;

    // The files the compile reads and those it writes, by extension.
    inline static const QStringList Inputs{u"BMP"_qs, u"OPT"_qs, u"INA"_qs, u"YSY"_qs};
    inline static const QStringList Outputs{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs};

    explicit CompiledSwatch(SwatchKind kind = SwatchKind::Plain) : m_rows(RowsOf(kind)) {
        pellok::test::TestBitmap knit(Needles, m_rows);
        pellok::test::TestBitmap options(110, m_rows);
        pellok::test::TestBitmap jacquard(Needles, m_rows);
        const bool jacquardRows = kind == SwatchKind::Jacquard;
        const bool intarsiaRows = kind == SwatchKind::Intarsia;
        for (std::uint32_t row = 0; row < m_rows; ++row) {
            knit.FillRow(row, Jersey);
            options.Set(FirstCarrierColumn, row, Carrier);
            if (jacquardRows) {
                options.Set(KnitModeColumn, row, ThreeColours)
                    .Set(SubKindColumn, row, FullBacking)
                    .Set(RecordColumn, row, 1);
                for (std::uint32_t x = 0; x < Needles; ++x) {
                    jacquard.Set(x, row, static_cast<std::uint8_t>(1 + (x / 4 + row / 4) % 3));
                }
            }
            if (intarsiaRows) {
                options.Set(KnitModeColumn, row, Intarsia).Set(SubKindColumn, row, AreaRows);
                for (std::uint32_t x = 0; x < Needles; ++x) {
                    jacquard.Set(x, row, static_cast<std::uint8_t>(Carrier + x * 3 / Needles));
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

    std::uint32_t Rows() const { return m_rows; }

    // The swatch's files share this path and differ in their extension.
    QString BasePath() const { return QDir(m_folder.path()).filePath(u"swatch"_qs); }
    QString Path(const QString& extension) const { return BasePath() + u'.' + extension; }

    // Answers the messages of a failed compile, empty on success.
    QString Compile() const {
        const pellok::test::InProcessResult result = pellok::test::CompileInProcess(
            {u"FILE="_qs + Path(u"BMP"_qs), u"QUIET=1"_qs, u"LANGUAGE=english"_qs});
        return result.succeeded ? QString() : QString::fromStdString(result.log).right(400);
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

    static std::uint32_t RowsOf(SwatchKind kind) {
        switch (kind) {
            case SwatchKind::Jacquard:
                return JacquardRows;
            case SwatchKind::Intarsia:
                return IntarsiaRows;
            case SwatchKind::Plain:
                break;
        }
        return PlainRows;
    }

    static QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    std::uint32_t m_rows;
    QTemporaryDir m_folder;
};

}  // namespace vekbench
