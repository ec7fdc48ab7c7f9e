/*
 * Converts a registry tree to JSON bytes and back. The document carries a format mark, a version
 * and one flat object whose member names are whole key paths; a value is an object with a single
 * member that names its type. serializeRegistry() and parseRegistry() share the names below, so a
 * change to the layout has to be made on both sides. Parsing gives the whole tree or none: the
 * first fault found fills `problem` and ends it.
 */
#include "platform/registry/RegistryFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>
#include <set>

namespace platform {
namespace {

// This text and the member names below are stored in files, so changing one makes existing files
// unreadable.
const QString kFormat = QStringLiteral("Morvalt VEK registry");
constexpr int kVersion = 1;

const QString kFormatMember = QStringLiteral("format");
const QString kVersionMember = QStringLiteral("version");
const QString kKeysMember = QStringLiteral("keys");
const QString kDword = QStringLiteral("dword");
const QString kString = QStringLiteral("string");
const QString kBinary = QStringLiteral("binary");

struct ValueToJson {
    QJsonObject operator()(std::uint32_t dword) const {
        // qint64 holds the full unsigned range, so 4294967295 is written as that number and not as
        // a negative one.
        return {{kDword, static_cast<qint64>(dword)}};
    }
    QJsonObject operator()(const QString& text) const { return {{kString, text}}; }
    QJsonObject operator()(const QByteArray& bytes) const {
        // JSON strings hold text, so arbitrary bytes are written as Base64.
        return {{kBinary, QString::fromLatin1(bytes.toBase64())}};
    }
};

std::optional<RegistryValue> valueFromJson(const QJsonValue& json) {
    const QJsonObject value = json.toObject();
    // Exactly one member is allowed, as two would leave the type open. JSON that is not an object
    // turns into an empty one and is refused here too.
    if (value.size() != 1) {
        return std::nullopt;
    }
    const QString type = value.begin().key();
    const QJsonValue data = value.begin().value();
    if (type == kDword) {
        // The default of -1 stands for anything that is not a whole number, so text and 1.5 fail
        // the range check. 4294967296 fails as well instead of wrapping to 0.
        const qint64 number = data.toInteger(-1);
        if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(number);
    }
    if (!data.isString()) {
        return std::nullopt;
    }
    if (type == kString) {
        return data.toString();
    }
    if (type == kBinary) {
        auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            return std::move(*decoded);
        }
    }
    return std::nullopt;
}

// Fills `values` in place and may leave it half filled on failure; parseRegistry() then drops the
// whole tree.
bool readKey(const QString& path, const QJsonValue& json, RegistryTree::Values& values,
             QString* problem) {
    if (!json.isObject()) {
        *problem = QStringLiteral("key \"%1\" is not an object").arg(path);
        return false;
    }
    const QJsonObject members = json.toObject();
    for (auto member = members.begin(); member != members.end(); ++member) {
        std::optional<RegistryValue> value = valueFromJson(member.value());
        if (!value) {
            *problem = QStringLiteral("value \"%1\" of key \"%2\" is not a DWORD, string or binary")
                           .arg(member.key(), path);
            return false;
        }
        // JSON tells "Width" from "width", but the registry does not. Taking both would silently
        // lose one of them.
        if (!values.try_emplace(member.key(), std::move(*value)).second) {
            *problem =
                QStringLiteral("key \"%1\" lists value \"%2\" twice").arg(path, member.key());
            return false;
        }
    }
    return true;
}

}  // namespace

QByteArray serializeRegistry(const RegistryTree& tree) {
    QJsonObject keys;
    for (const auto& [path, values] : tree.keys()) {
        // An empty key is left out when reading restores it anyway: the root, or a parent of other
        // keys. With "A" and "A\B" both empty, only "A\B" is written, and creating it brings "A"
        // back. An empty key without subkeys has to be listed or it would be lost.
        if (values.empty() && (path.isEmpty() || tree.hasSubkeys(path))) {
            continue;
        }
        QJsonObject members;
        for (const auto& [name, value] : values) {
            members.insert(name, std::visit(ValueToJson{}, value));
        }
        keys.insert(path, members);
    }
    const QJsonObject document{
        {kFormatMember, kFormat}, {kVersionMember, kVersion}, {kKeysMember, keys}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::optional<RegistryTree> parseRegistry(const QByteArray& bytes, QString* problem) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem =
            QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // Checked before the version, so that other JSON is not reported as an unknown version. A
    // document that is an array has an empty root object and ends here.
    if (root.value(kFormatMember) != kFormat || !root.value(kKeysMember).isObject()) {
        *problem = QStringLiteral("not a registry file");
        return std::nullopt;
    }
    if (root.value(kVersionMember) != kVersion) {
        *problem = QStringLiteral("registry file version %1 is not known")
                       .arg(root.value(kVersionMember).toVariant().toString());
        return std::nullopt;
    }

    RegistryTree tree;
    // Asking the tree would not do: "A\B" also creates "A", so a first listing of "a" after it
    // would look like a repeat. The set holds only listed paths and ignores case, as the registry
    // does.
    std::set<QString, CaseInsensitiveLess> listed;
    const QJsonObject keys = root.value(kKeysMember).toObject();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QString path = key.key();
        // A path must be in its normal form already: "Settings\" would become "Settings" and could
        // fall together with another entry.
        if (path != normalizedKeyPath(path)) {
            *problem = QStringLiteral("key path \"%1\" has an empty name").arg(path);
            return std::nullopt;
        }
        if (!listed.insert(path).second) {
            *problem = QStringLiteral("key \"%1\" is listed twice").arg(path);
            return std::nullopt;
        }
        // The key is created before its members are read, so one listed without values still
        // exists afterwards.
        if (!readKey(path, key.value(), tree.createKey(path), problem)) {
            return std::nullopt;
        }
    }
    return tree;
}

}  // namespace platform
