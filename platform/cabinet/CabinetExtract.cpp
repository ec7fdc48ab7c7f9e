/*
 * Extracts a single member from a cabinet with GIO and libgcab. The name is checked first, then
 * the cabinet is opened and loaded, and headerSize looks the member up, so that a missing member
 * or a wrong size ends the call before anything is written. Only then does the extraction run,
 * asking takeMember about the files; MemberChoice carries the wanted name in and the result out.
 * GLib objects and errors are owned by unique_ptr, so the early returns release them.
 */
#include "platform/cabinet/CabinetExtract.h"

#include <QDir>
#include <QFileInfo>

// GLib's headers name a struct field "signals", which Qt defines as a keyword.
#undef signals
#include <libgcab.h>

#include <memory>
#include <optional>

namespace platform {
namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed call that returned null
// needs no extra check.
template <typename T>
struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

struct MemberChoice {
    QString member;
    bool found = false;
};

// Callback of the extraction: TRUE has the file written, FALSE passes over it. Once a match is
// found the rest are refused, so of two names that differ only in case the first is taken, as in
// headerSize.
gboolean takeMember(GCabFile* file, gpointer data) {
    auto* choice = static_cast<MemberChoice*>(data);
    const QString name = QString::fromUtf8(gcab_file_get_name(file));
    if (choice->found || name.compare(choice->member, Qt::CaseInsensitive) != 0) {
        return FALSE;
    }
    choice->found = true;
    // The file gets the caller's spelling: asked for Data.bin, a member stored as DATA.BIN is
    // written as Data.bin.
    gcab_file_set_extract_name(file, choice->member.toUtf8().constData());
    return TRUE;
}

// Frees the list cells only; the files in the list still belong to the folder.
struct SlistFree {
    void operator()(GSList* list) const { g_slist_free(list); }
};

// The member's size as the cabinet's header gives it; nothing when the
// cabinet has no member of that name.
std::optional<std::uint32_t> headerSize(GCabCabinet* archive, const QString& member) {
    GPtrArray* folders = gcab_cabinet_get_folders(archive);
    for (guint f = 0; folders != nullptr && f < folders->len; ++f) {
        auto* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, f));
        const std::unique_ptr<GSList, SlistFree> files(gcab_folder_get_files(folder));
        for (const GSList* entry = files.get(); entry != nullptr; entry = entry->next) {
            auto* file = static_cast<GCabFile*>(entry->data);
            if (QString::fromUtf8(gcab_file_get_name(file)).compare(member, Qt::CaseInsensitive) ==
                0) {
                return gcab_file_get_size(file);
            }
        }
    }
    return std::nullopt;
}

// Takes ownership of the error and frees it. Null gives an empty text.
QString takeMessage(GError* error) {
    std::unique_ptr<GError, ErrorFree> owned(error);
    return owned ? QString::fromUtf8(owned->message) : QString();
}

}  // namespace

bool ExtractCabinetMember(const QString& cabinet, const QString& member, std::uint32_t size,
                          const QString& folder, QString& problem) {
    // The name becomes a path below `folder`, so a slash or a dot name would lead to another
    // place, and an empty name would stand for no file.
    if (member.isEmpty() || member.contains(u'/') || member == u"." || member == u"..") {
        problem = QStringLiteral("%1 is no plain file name").arg(member);
        return false;
    }
    const QByteArray cabinetPath = QFile::encodeName(cabinet);
    GObjectPtr<GFile> source(g_file_new_for_path(cabinetPath.constData()));
    // GLib expects this to be null at each call that may set it. It is reused below without a
    // reset because every failure returns at once.
    GError* error = nullptr;
    GObjectPtr<GFileInputStream> stream(g_file_read(source.get(), nullptr, &error));
    if (!stream) {
        problem = takeMessage(error);
        return false;
    }
    GObjectPtr<GCabCabinet> archive(gcab_cabinet_new());
    if (!gcab_cabinet_load(archive.get(), G_INPUT_STREAM(stream.get()), nullptr, &error)) {
        // The two-argument form fills both marks in one pass, so a %2 within the path stays plain
        // text.
        problem = QStringLiteral("%1 is no cabinet: %2").arg(cabinet, takeMessage(error));
        return false;
    }
    const std::optional<std::uint32_t> listed = headerSize(archive.get(), member);
    if (!listed) {
        problem = QStringLiteral("%1 holds no %2").arg(cabinet, member);
        return false;
    }
    if (*listed != size) {
        problem = QStringLiteral("%1 holds %2 of %3 bytes, not of %4")
                      .arg(cabinet, member)
                      .arg(*listed)
                      .arg(size);
        return false;
    }
    MemberChoice choice{member};
    const QByteArray folderPath = QFile::encodeName(QDir(folder).absolutePath());
    GObjectPtr<GFile> target(g_file_new_for_path(folderPath.constData()));
    if (!gcab_cabinet_extract_simple(archive.get(), target.get(), takeMember, &choice, nullptr,
                                     &error)) {
        problem = QStringLiteral("%1 cannot be extracted: %2").arg(cabinet, takeMessage(error));
        return false;
    }
    // Refusing all files is no error to the extraction, so its success does not prove that the
    // member was written; the flag does.
    if (!choice.found) {
        problem = QStringLiteral("%1 holds no %2").arg(cabinet, member);
        return false;
    }
    return true;
}

}  // namespace platform
