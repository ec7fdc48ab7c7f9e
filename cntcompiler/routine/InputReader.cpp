/*
 * Reads or opens input files and reports failures through InputFaults. ReadAhead may start a read
 * that Read later collects by the same path; without one, Read does the work on the spot. Bitmap
 * and EightBitBitmap then parse the bytes of a file already read.
 */
#include "cntcompiler/routine/InputReader.h"

#include "cntcompiler/routine/CompileMessages.h"
#include "platform/support/RegularFile.h"

#include <utility>
#include <variant>

namespace pellok {
namespace {

// Far beyond any pattern a machine knits; a larger file is not read into memory.
constexpr qint64 MaxInputBytes = qint64{256} << 20;

}  // namespace

// Only a reference is kept, so `faults` must outlive the reader.
InputReader::InputReader(const InputFaults& faults) : m_faults(faults) {}

// A missing or clashing name is passed over silently here; Read reports it when its turn comes.
void InputReader::ReadAhead(const platform::InputName& name) {
    if (name.Named() && !name.Clashes()) {
        m_readAhead.Start(name.Path(), MaxInputBytes);
    }
}

bool InputReader::Read(const platform::InputName& name, const MessagePair& failure,
                       std::optional<InputFile>& file) {
    if (name.Clashes()) {
        return m_faults.Clash(name);
    }
    InputReadAhead::Read read = m_readAhead.Take(name.Path(), MaxInputBytes);
    if (const auto* fault = std::get_if<platform::RegularFileFault>(&read)) {
        return m_faults.Refuse(failure, name.Path(), ReasonOf(*fault));
    }
    // With the fault ruled out, the variant holds the bytes, which are moved rather than copied.
    // `file` is assigned only here, so a refusal leaves it as it was.
    file = InputFile{name.Path(), std::get<QByteArray>(std::move(read))};
    return true;
}

bool InputReader::ReadIfNamed(const platform::InputName& name, const MessagePair& failure,
                              std::optional<InputFile>& file) {
    return !name.Named() || Read(name, failure, file);
}

bool InputReader::OpenIfNamed(const platform::InputName& name, const MessagePair& failure,
                              std::unique_ptr<QFile>& file) const {
    if (!name.Named()) {
        return true;
    }
    if (name.Clashes()) {
        return m_faults.Clash(name);
    }
    // Opened in a local first, so that a refusal leaves the caller's `file` unchanged.
    auto opened = std::make_unique<QFile>();
    if (const std::optional<platform::RegularFileFault> fault =
            platform::openRegularFile(*opened, name.Path())) {
        return m_faults.Refuse(failure, name.Path(), ReasonOf(*fault));
    }
    file = std::move(opened);
    return true;
}

std::optional<PackedBitmap> InputReader::Bitmap(const InputFile& file,
                                                const MessagePair& failure) const {
    std::optional<PackedBitmap> bitmap = PackedBitmap::FromFile(file.bytes);
    if (!bitmap) {
        m_faults.Refuse(failure, file.path, message::NotEightBitBitmap);
    }
    return bitmap;
}

// Fails at two stages, each shown once: Bitmap has already reported a file it cannot parse, so
// only a pixel fault is reported here.
std::optional<PackedBitmap> InputReader::EightBitBitmap(const InputFile& file,
                                                        const MessagePair& failure) const {
    std::optional<PackedBitmap> bitmap = Bitmap(file, failure);
    if (!bitmap) {
        return std::nullopt;
    }
    if (const std::optional<PackedBitmap::PixelFault> fault = bitmap->Fault()) {
        m_faults.Refuse(failure, file.path, ReasonOf(*fault));
        return std::nullopt;
    }
    return bitmap;
}

}  // namespace pellok
