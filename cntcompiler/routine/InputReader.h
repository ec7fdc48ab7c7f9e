#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/routine/InputFaults.h"
#include "cntcompiler/routine/InputReadAhead.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "platform/support/InputName.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// The files the compile takes in, each a regular file read whole (or held
// open), each refusal shown with the file's own message and its reason.
namespace pellok {

struct InputFile {
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())};
    }

    QString path;
    QByteArray bytes;
};

class InputReader {
public:
    explicit InputReader(const InputFaults& faults);

    // Starts reading the file `name` stands for beside this thread, when one
    // entry answers it, for a Read of the name later on.
    void ReadAhead(const platform::InputName& name);

    // Reads the file `name` stands for whole into `file`; false after showing
    // `failure`, or the clash when two entries answer the name.
    bool Read(const platform::InputName& name, const MessagePair& failure,
              std::optional<InputFile>& file);
    // The same for an input that may be left out: true when nothing answers
    // the name, leaving `file` empty.
    bool ReadIfNamed(const platform::InputName& name, const MessagePair& failure,
                     std::optional<InputFile>& file);

    // Holds the file `name` stands for open for reading in `file`, when
    // anything answers the name; false as for Read.
    bool OpenIfNamed(const platform::InputName& name, const MessagePair& failure,
                     std::unique_ptr<QFile>& file) const;

    // The bitmap of `file`, sharing its bytes; nothing after showing `failure`
    // for a file that is no BMP file at all.
    std::optional<PackedBitmap> Bitmap(const InputFile& file, const MessagePair& failure) const;
    // The same, and nothing either for a bitmap that gives no 8-bit pixels.
    std::optional<PackedBitmap> EightBitBitmap(const InputFile& file,
                                               const MessagePair& failure) const;

private:
    const InputFaults& m_faults;
    InputReadAhead m_readAhead;
};

}  // namespace pellok
