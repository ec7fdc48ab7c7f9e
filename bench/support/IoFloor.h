#pragma once

// The I/O floor of a compile: reading its inputs whole and writing files of
// the sizes its compile wrote, through the same working copies, syncs and
// renames that put the compile's file set in place. A compile in a
// benchmark's process stands against the floor run in the same process; the
// compile program stands against the floor program (IoFloorProgram.cpp),
// which starts as the compile program starts and links what it links.
#include "cntcompiler/routine/OutputFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vekbench {

class IoFloor {
public:
    // The floor of the compile that read `inputs` and wrote the file set
    // beside `outputStem` (the path its files share without their
    // extension). The floor writes its set beside `outputStem` + ".copy".
    static IoFloor Of(const QStringList& inputs, const QString& outputStem) {
        IoFloor floor;
        floor.m_inputs = inputs;
        floor.m_copyStem = outputStem + u".copy"_qs;
        for (const auto& [which, extension] : Files) {
            const QFileInfo file(outputStem + u'.' + extension.toString());
            floor.m_sizes.push_back(
                {which, file.exists() ? std::optional(file.size()) : std::nullopt});
        }
        return floor;
    }

    // The floor as the floor program's words, and back: nothing for words
    // that name no floor.
    QStringList Words() const {
        QStringList words;
        for (const QString& input : m_inputs) {
            words << ReadWord + input;
        }
        words << CopyWord + m_copyStem;
        for (const auto& [which, size] : m_sizes) {
            if (size) {
                words << Extension(which) + u'=' + QString::number(*size);
            }
        }
        return words;
    }

    static std::optional<IoFloor> FromWords(const QStringList& words) {
        IoFloor floor;
        for (const auto& [which, extension] : Files) {
            floor.m_sizes.push_back({which, std::nullopt});
        }
        for (const QString& word : words) {
            if (word.startsWith(ReadWord)) {
                floor.m_inputs << word.mid(ReadWord.size());
            } else if (word.startsWith(CopyWord)) {
                floor.m_copyStem = word.mid(CopyWord.size());
            } else if (!floor.TakeSize(word)) {
                return std::nullopt;
            }
        }
        if (floor.m_copyStem.isEmpty()) {
            return std::nullopt;
        }
        return floor;
    }

    // One round: empty, or what refused.
    QString Run() const {
        for (const QString& path : m_inputs) {
            QFile input(path);
            if (!input.open(QIODevice::ReadOnly) || input.readAll().size() != input.size()) {
                return u"cannot read "_qs + path;
            }
        }
        pellok::OutputFiles outputs;
        const QByteArray chunk(ChunkBytes, '\1');
        for (const auto& [which, size] : m_sizes) {
            if (!outputs.Create(which, m_copyStem + u'.' + Extension(which))) {
                return u"cannot create a working copy of the file set"_qs;
            }
            if (!size) {
                outputs.Drop(which);
            } else if (!WriteBytes(outputs.File(which), chunk, *size)) {
                return u"cannot write the file set"_qs;
            }
        }
        if (const std::optional<QString> refused = outputs.Commit()) {
            return u"cannot put the file set in place: "_qs + *refused;
        }
        return {};
    }

private:
    inline static const QString ReadWord = u"READ="_qs;
    inline static const QString CopyWord = u"COPY="_qs;

    static constexpr std::array<std::pair<pellok::OutputFile, QStringView>, 5> Files{{
        {pellok::OutputFile::Pat, u"PAT"},
        {pellok::OutputFile::Set, u"SET"},
        {pellok::OutputFile::Prm, u"PRM"},
        {pellok::OutputFile::Cnt, u"CNT"},
        {pellok::OutputFile::Ytx, u"YTX"},
    }};

    static QString Extension(pellok::OutputFile which) {
        for (const auto& [file, extension] : Files) {
            if (file == which) {
                return extension.toString();
            }
        }
        return {};
    }

    // Files are written from one buffer of this size, so that the floor
    // touches no more fresh memory than its inputs take.
    static constexpr qsizetype ChunkBytes = qsizetype{1} << 20;

    static bool WriteBytes(QFile& file, const QByteArray& chunk, qint64 size) {
        for (qint64 left = size; left > 0;) {
            const qint64 part = std::min<qint64>(left, chunk.size());
            if (file.write(chunk.constData(), part) != part) {
                return false;
            }
            left -= part;
        }
        return true;
    }

    // A word "PAT=<bytes>": the size of that file of the set.
    bool TakeSize(const QString& word) {
        const qsizetype equals = word.indexOf(u'=');
        for (auto& [which, size] : m_sizes) {
            if (equals < 0 || word.left(equals) != Extension(which)) {
                continue;
            }
            bool number = false;
            size = word.mid(equals + 1).toLongLong(&number);
            return number && *size >= 0;
        }
        return false;
    }

    QStringList m_inputs;
    QString m_copyStem;
    std::vector<std::pair<pellok::OutputFile, std::optional<qint64>>> m_sizes;
};

}  // namespace vekbench
