/*
 * Turns named streams into a compound file through libgsf's OLE output, either in memory or
 * straight onto a QIODevice. The public calls check all the names first, then have libgsf's types
 * registered, then add the streams to the root one after another and close the root last. Inside,
 * an empty optional means success and a filled one holds the reason, which the public calls hand
 * on as a StorageFailure or as false with `problem` set. A write to a path is the device write run
 * inside an atomic file replacement.
 */
#include "platform/storage/CompoundFileWriter.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/storage/GsfObjects.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <QFileDevice>
#include <QIODevice>
#include <QSet>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

namespace platform {
namespace {

// The longest name a directory entry holds, without its terminator.
constexpr qsizetype kMaxNameUnits = 31;

// The reason the format cannot hold `name`, or nothing when it can. The length counts UTF-16
// units, so a character outside the basic plane counts twice; 31 units pass and 32 do not.
std::optional<QString> nameProblem(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("a stream has no name");
    }
    if (name.size() > kMaxNameUnits) {
        return QStringLiteral("the stream name \"%1\" is longer than %2 characters")
            .arg(name)
            .arg(kMaxNameUnits);
    }
    for (const QChar forbidden : {u'/', u'\\', u':', u'!'}) {
        if (name.contains(forbidden)) {
            return QStringLiteral("the stream name \"%1\" holds the character %2")
                .arg(name, forbidden);
        }
    }
    return std::nullopt;
}

// `first` (when given) and then the names of `streams`.
QStringList namesOf(const ArchiveStream* first, std::span<const CompoundStream> streams) {
    QStringList names;
    if (first != nullptr) {
        names << first->name;
    }
    for (const CompoundStream& stream : streams) {
        names << stream.name;
    }
    return names;
}

// The reason for the first name refused, either by itself or because an earlier one equals it once
// case is folded: after "Contents", "CONTENTS" counts as given twice. An empty list has no
// problem.
std::optional<QString> namesProblem(const QStringList& names) {
    QSet<QString> seen;
    for (const QString& name : names) {
        if (std::optional<QString> problem = nameProblem(name)) {
            return problem;
        }
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded)) {
            return QStringLiteral("the stream name \"%1\" is given twice").arg(name);
        }
        seen.insert(folded);
    }
    return std::nullopt;
}

// The error belongs to `output`, so its text is copied while the caller still holds that object.
QString outputError(GsfOutput* output) {
    const GError* error = gsf_output_error(output);
    return error != nullptr ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

bool writeBytes(GsfOutput* output, QByteArrayView bytes) {
    return gsf_output_write(output, static_cast<std::size_t>(bytes.size()),
                            reinterpret_cast<const guint8*>(bytes.data()));
}

// Adds one stream to the root, its bytes given by `write`, which puts them
// onto the child output it is handed; the reason when libgsf refuses.
std::optional<QString> addStream(GsfOutfile* root, const QString& name,
                                 const std::function<bool(GsfOutput* child)>& write) {
    // FALSE asks for a stream, not a storage. The name's UTF-8 form is a temporary that lives just
    // until the call returns.
    const gsf::ObjectPtr<GsfOutput> child(
        gsf_outfile_new_child(root, name.toUtf8().constData(), FALSE));
    if (!child) {
        return QStringLiteral("cannot add the stream \"%1\"").arg(name);
    }
    // Closing is part of the write, since a child may report a failure only then. A failed write
    // skips it, and `child` is still held here so that its error can be read.
    if (!write(child.get()) || !gsf_output_close(child.get())) {
        return QStringLiteral("cannot write the stream \"%1\" (%2)")
            .arg(name, outputError(child.get()));
    }
    return std::nullopt;
}

// Writes a compound file whose root holds `first` (when given) and then
// `streams` into `sink`; the reason when libgsf refuses.
std::optional<QString> writeStreams(GsfOutput* sink, const ArchiveStream* first,
                                    std::span<const CompoundStream> streams) {
    const gsf::ObjectPtr<GsfOutfile> root(gsf_outfile_msole_new(sink));
    if (first != nullptr) {
        // Pieces go on to the child as the archive hands them over. `finish` runs only after
        // `first->write` has succeeded, and its answer decides too.
        const auto fromArchive = [first](GsfOutput* child) {
            ArchiveWriter archive(
                [child](QByteArrayView piece) { return writeBytes(child, piece); });
            return first->write(archive) && archive.finish();
        };
        if (std::optional<QString> problem = addStream(root.get(), first->name, fromArchive)) {
            return problem;
        }
    }
    for (const CompoundStream& stream : streams) {
        const auto fromBytes = [&stream](GsfOutput* child) {
            return writeBytes(child, stream.bytes);
        };
        if (std::optional<QString> problem = addStream(root.get(), stream.name, fromBytes)) {
            return problem;
        }
    }
    // The root is closed after its last child: closing it writes the directory and the allocation
    // tables, and then the header that points at them.
    GsfOutput* rootOutput = GSF_OUTPUT(root.get());
    if (!gsf_output_close(rootOutput)) {
        return QStringLiteral("cannot write the compound file (%1)").arg(outputError(rootOutput));
    }
    return std::nullopt;
}

// A stdio stream for libgsf, which writes through one: for a file its own
// descriptor, so that a failed write names the system's reason (a file
// device tells a short write as an unknown error); for any other device one
// whose writes and seeks go to it. It remembers why the device refused.
class DeviceStream {
public:
    // A file's own buffer is flushed before stdio gets a duplicate of its descriptor, or bytes
    // written earlier through the device could land after the new ones. A failed flush leaves a
    // refusal and no stream; when the stream itself cannot be made there is no refusal, and the
    // reason is in errno.
    explicit DeviceStream(QIODevice& device) : m_device(device) {
        auto* file = qobject_cast<QFileDevice*>(&device);
        if (file == nullptr) {
            m_stream.reset(fopencookie(this, "wb",
                                       {.read = nullptr,
                                        .write = &DeviceStream::write,
                                        .seek = &DeviceStream::seek,
                                        .close = nullptr}));
        } else if (file->flush()) {
            m_stream = gsf::streamOver(file->handle(), "wb");
        } else {
            m_refusal = file->errorString();
        }
    }
    // The stream's writes reach this object.
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;

    std::FILE* get() const { return m_stream.get(); }
    const std::optional<QString>& refusal() const { return m_refusal; }

private:
    // Called when stdio's buffer goes out. stdio keeps just an error flag, so the device's own
    // text is saved at once, before another call on the device can replace it.
    static ssize_t write(void* cookie, const char* bytes, std::size_t size) {
        auto& self = *static_cast<DeviceStream*>(cookie);
        if (!writeWhole(self.m_device, QByteArrayView(bytes, static_cast<qsizetype>(size)))) {
            self.m_refusal = self.m_device.errorString();
            return -1;
        }
        return static_cast<ssize_t>(size);
    }

    // `offset` comes in relative to `whence` and goes out as the new absolute position, as
    // fopencookie demands. On a device of 5120 bytes, SEEK_END with -512 moves to 4608 and stores
    // 4608.
    static int seek(void* cookie, off64_t* offset, int whence) {
        QIODevice& device = static_cast<DeviceStream*>(cookie)->m_device;
        const qint64 from = whence == SEEK_CUR   ? device.pos()
                            : whence == SEEK_END ? device.size()
                                                 : 0;
        if (!device.seek(from + *offset)) {
            return -1;
        }
        *offset = device.pos();
        return 0;
    }

    // Members are destroyed in reverse order, so the stream goes first: closing it can still push
    // buffered bytes through `write`, which needs the device and m_refusal.
    QIODevice& m_device;
    std::optional<QString> m_refusal;
    gsf::StreamPtr m_stream;
};

// Writes the compound file straight onto `device`, without a copy in memory.
// libgsf leaves a failed write of a stream's blocks to the stream's own
// error, so that is asked too.
bool writeStreamsInto(QIODevice& device, const ArchiveStream* first,
                      std::span<const CompoundStream> streams, QString& problem) {
    DeviceStream stream(device);
    if (stream.get() == nullptr) {
        problem = stream.refusal().value_or(qt_error_string(errno));
        return false;
    }
    // TRUE keeps the FILE open when the sink goes, because DeviceStream owns it and closes it.
    const gsf::ObjectPtr<GsfOutput> sink(
        gsf_output_stdio_new_FILE("compound file", stream.get(), TRUE));
    const std::optional<QString> refused = writeStreams(sink.get(), first, streams);
    // Bytes may still sit in stdio's buffer and reach the device only now, so the flush has to
    // come before the refusal is asked.
    const bool flushed = std::fflush(stream.get()) == 0;
    if (stream.refusal()) {
        problem = *stream.refusal();
        return false;
    }
    if (refused) {
        problem = *refused;
        return false;
    }
    if (!flushed || gsf_output_error(sink.get()) != nullptr || std::ferror(stream.get()) != 0) {
        problem = outputError(sink.get());
        return false;
    }
    return true;
}

// The same, once every name is one the format holds.
bool writeNamedStreamsInto(QIODevice& device, const ArchiveStream* first,
                           std::span<const CompoundStream> streams, QString& problem) {
    if (std::optional<QString> refused = namesProblem(namesOf(first, streams))) {
        problem = *refused;
        return false;
    }
    gsf::initialize();
    return writeStreamsInto(device, first, streams, problem);
}

}  // namespace

StorageResult<QByteArray> compoundFileBytes(std::span<const CompoundStream> streams) {
    if (std::optional<QString> problem = namesProblem(namesOf(nullptr, streams))) {
        return StorageFailure{*problem};
    }
    gsf::initialize();
    const gsf::ObjectPtr<GsfOutput> sink(gsf_output_memory_new());
    if (std::optional<QString> problem = writeStreams(sink.get(), nullptr, streams)) {
        return StorageFailure{*problem};
    }
    // The memory belongs to the sink, so the result takes a copy before the sink goes.
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), gsf_output_size(sink.get()));
}

bool writeCompoundFileInto(QIODevice& device, std::span<const CompoundStream> streams,
                           QString& problem) {
    return writeNamedStreamsInto(device, nullptr, streams, problem);
}

bool writeCompoundFileInto(QIODevice& device, const ArchiveStream& first,
                           std::span<const CompoundStream> rest, QString& problem) {
    return writeNamedStreamsInto(device, &first, rest, problem);
}

StorageStatus writeCompoundFile(const QString& path, std::span<const CompoundStream> streams) {
    const auto cannotWrite = [&path](const QString& reason) {
        return StorageFailure{QStringLiteral("cannot write %1: %2").arg(path, reason)};
    };
    // Checked before the replacement starts, so a refused name never gets as far as a file.
    // writeCompoundFileInto checks the names again, for those who call it directly.
    if (std::optional<QString> problem = namesProblem(namesOf(nullptr, streams))) {
        return cannotWrite(*problem);
    }
    QString problem;
    // The span only views the caller's streams, which have to stay alive until the replacement is
    // done.
    const auto write = [streams](QFileDevice& file, QString& reason) {
        return writeCompoundFileInto(file, streams, reason);
    };
    if (!writeFileAtomicallyWith(path, write, &problem)) {
        return cannotWrite(problem);
    }
    return std::monostate{};
}

}  // namespace platform
