#pragma once

// A plain 1000-needle, 5000-row swatch in a folder of its own, and its
// compile in this process into the machine file set beside it.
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

class CompiledSwatch {
public:
    static constexpr std::uint32_t Needles = 1000;
    static constexpr std::uint32_t Rows = 5000;

    // The files the compile reads and those it writes, by extension.
    inline static const QStringList Inputs{u"BMP"_qs, u"OPT"_qs, u"INA"_qs, u"YSY"_qs};
    inline static const QStringList Outputs{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs};

    CompiledSwatch() {
        pellok::test::TestBitmap knit(Needles, Rows);
        pellok::test::TestBitmap options(110, Rows);
        for (std::uint32_t row = 0; row < Rows; ++row) {
            knit.FillRow(row, Jersey);
            options.Set(FirstCarrierColumn, row, Carrier);
        }
        WriteFile(Path(u"BMP"_qs), Bytes(knit.File()));
        WriteFile(Path(u"OPT"_qs), Bytes(options.File()));
        WriteFile(Path(u"INA"_qs), Bytes(pellok::test::TestBitmap(Needles, Rows).File()));
        QByteArray sides(16, '\0');
        sides[Carrier - 1] = 1;
        WriteFile(Path(u"YSY"_qs), sides);
    }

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

    static QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    }

    QTemporaryDir m_folder;
};

}  // namespace vekbench
