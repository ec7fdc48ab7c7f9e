#include "platform/storage/CompoundFileWriter.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/storage/GsfObjects.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <QSet>

#include <optional>

namespace platform {
namespace {

// The longest name a directory entry holds, without its terminator.
constexpr qsizetype kMaxNameUnits = 31;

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

std::optional<QString> namesProblem(std::span<const CompoundStream> streams) {
    QSet<QString> seen;
    for (const CompoundStream& stream : streams) {
        if (std::optional<QString> problem = nameProblem(stream.name)) {
            return problem;
        }
        const QString folded = stream.name.toCaseFolded();
        if (seen.contains(folded)) {
            return QStringLiteral("the stream name \"%1\" is given twice").arg(stream.name);
        }
        seen.insert(folded);
    }
    return std::nullopt;
}

QString outputError(GsfOutput* output) {
    const GError* error = gsf_output_error(output);
    return error != nullptr ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

// Adds one stream to the root; the reason when libgsf refuses.
std::optional<QString> addStream(GsfOutfile* root, const CompoundStream& stream) {
    const gsf::ObjectPtr<GsfOutput> child(
        gsf_outfile_new_child(root, stream.name.toUtf8().constData(), FALSE));
    if (!child) {
        return QStringLiteral("cannot add the stream \"%1\"").arg(stream.name);
    }
    const bool written =
        gsf_output_write(child.get(), static_cast<std::size_t>(stream.bytes.size()),
                         reinterpret_cast<const guint8*>(stream.bytes.constData()));
    if (!written || !gsf_output_close(child.get())) {
        return QStringLiteral("cannot write the stream \"%1\" (%2)")
            .arg(stream.name, outputError(child.get()));
    }
    return std::nullopt;
}

}  // namespace

StorageResult<QByteArray> compoundFileBytes(std::span<const CompoundStream> streams) {
    if (std::optional<QString> problem = namesProblem(streams)) {
        return StorageFailure{*problem};
    }
    gsf::initialize();
    const gsf::ObjectPtr<GsfOutput> sink(gsf_output_memory_new());
    const gsf::ObjectPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    for (const CompoundStream& stream : streams) {
        if (std::optional<QString> problem = addStream(root.get(), stream)) {
            return StorageFailure{*problem};
        }
    }
    GsfOutput* rootOutput = GSF_OUTPUT(root.get());
    if (!gsf_output_close(rootOutput)) {
        return StorageFailure{
            QStringLiteral("cannot write the compound file (%1)").arg(outputError(rootOutput))};
    }
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), gsf_output_size(sink.get()));
}

StorageStatus writeCompoundFile(const QString& path, std::span<const CompoundStream> streams) {
    const StorageResult<QByteArray> bytes = compoundFileBytes(streams);
    QString problem = bytes.error();
    if (bytes && writeFileAtomically(path, *bytes, &problem)) {
        return std::monostate{};
    }
    return StorageFailure{QStringLiteral("cannot write %1: %2").arg(path, problem)};
}

}  // namespace platform
