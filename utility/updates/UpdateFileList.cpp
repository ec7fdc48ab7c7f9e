/*
 * Reads and writes version lists in archive form, and builds a list from the files on the disk
 * when there is no saved one. visitRecord fixes the field order once, and FieldReader and
 * FieldWriter plug into it, so reading and writing cannot drift apart. LoadLocalFileList takes a
 * saved list through ReadFileListFromBuffer to ReadFileList, or else filters the program folder
 * with isListedFile and describes each file with installedFile. The loading functions append to
 * the caller's list without clearing it.
 */
#include "utility/updates/UpdateFileList.h"

#include "utility/files/FileDigest.h"
#include "utility/version/FileVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <type_traits>

namespace handykit {
namespace {

// The record's fields in file order, for reading and for writing.
template <typename Record, typename Field>
void visitRecord(Record& record, Field&& field) {
    // Record is deduced as const when writing and as non-const when reading, so the const is
    // removed before the comparison.
    static_assert(std::is_same_v<std::remove_const_t<Record>, UpdateFileTag>);
    field(record.name);
    field(record.size);
    field(record.md5);
    field(record.reserved1);
    field(record.version);
    field(record.installOnly);
    field(record.edition);
    field(record.reserved2);
}

// The type of the field picks the overload. Each call moves the shared archive on, so the calls
// must come in file order.
struct FieldReader {
    platform::ArchiveReader& archive;
    void operator()(QString& text) const { text = archive.readString(); }
    void operator()(std::uint32_t& number) const { number = archive.readU32(); }
};

struct FieldWriter {
    platform::ArchiveWriter& archive;
    void operator()(const QString& text) const { archive.writeString(text); }
    void operator()(std::uint32_t number) const { archive.writeU32(number); }
};

// The text from the last '.' on; empty without one, and for a name whose only
// '.' is its first character.
QString extensionOf(const QString& name) {
    // The test is for more than 0: "a.tar.db" gives ".db", but ".db" gives an empty text.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

// A program: ".EXE" where the list was made for Windows, a name without
// extension here.
bool isProgramName(const QString& name) {
    // A file called just ".exe" fails both tests, being no longer than four characters and having
    // a point.
    return (name.size() > 4 && name.endsWith(u".EXE", Qt::CaseInsensitive)) ||
           (name.lastIndexOf(u'.') < 0);
}

// A file of the program folder that updates replace: by the Windows names
// ".ACCDB", ".PDF", ".DLL" and ".EXE", and their forms here: ".db", ".so" and
// programs, executable files without extension.
bool isListedFile(const QFileInfo& file) {
    const QString name = file.fileName();
    // Without a point only the execute permission counts. A name such as "libx.so.1" has the
    // extension ".1" and is not listed.
    if (name.lastIndexOf(u'.') < 0) {
        return file.isExecutable();
    }
    const QString extension = extensionOf(name);
    for (const QStringView listed : {u".ACCDB", u".PDF", u".DLL", u".EXE", u".DB", u".SO"}) {
        if (extension.compare(listed, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

UpdateFileTag installedFile(std::uint32_t edition, const QFileInfo& file) {
    UpdateFileTag record;
    record.name = file.fileName();
    record.size = static_cast<std::uint32_t>(file.size());
    // Set before the call, because GetDllExeVersion leaves the text alone when the file has no
    // version.
    record.version = u"1"_qs;
    GetDllExeVersion(file.filePath(), record.version);
    std::uint32_t length = 0;
    GetMD5(file.filePath(), length, record.md5);
    record.edition = edition;
    return record;
}

}  // namespace

void ReadFileList(std::uint32_t edition, platform::ArchiveReader& archive, UpdateFileList& list) {
    if (archive.readU32() != kFileListVersion) {
        return;
    }
    // Read only to move the archive on to the count.
    archive.readString();  // the title
    const std::uint32_t count = archive.readU32();
    // A count larger than the records present ends in ArchiveError, with the records read up to
    // then already in the list.
    for (std::uint32_t n = 0; n < count; ++n) {
        UpdateFileTag record;
        visitRecord(record, FieldReader{archive});
        // Tested after the whole record is read, since the next one starts behind its last field.
        // Files that are not programs are kept whatever their edition.
        if (isProgramName(record.name) && record.edition != edition) {
            continue;
        }
        list.push_back(std::move(record));
    }
}

void ReadFileListFromBuffer(std::uint32_t edition, QByteArrayView bytes, UpdateFileList& list) {
    platform::ArchiveReader archive(bytes.toByteArray());
    ReadFileList(edition, archive, list);
}

QByteArray WriteFileList(const QString& title, const UpdateFileList& list) {
    platform::ArchiveWriter archive;
    archive.writeU32(kFileListVersion);
    archive.writeString(title);
    archive.writeU32(static_cast<std::uint32_t>(list.size()));
    for (const UpdateFileTag& record : list) {
        visitRecord(record, FieldWriter{archive});
    }
    return archive.data();
}

void LoadLocalFileList(std::uint32_t edition, const QString& programFolder,
                       const QString& downloadFolder, UpdateFileList& list) {
    QFile saved(QDir(downloadFolder).filePath(u"DOWNLOAD.ZD.CAB"_qs));
    // A saved list decides alone: when it cannot be opened or is too large, nothing is added and
    // the folder is not scanned.
    if (saved.exists()) {
        if (saved.open(QIODevice::ReadOnly) && saved.size() <= kMaxFileListBytes) {
            ReadFileListFromBuffer(edition, saved.readAll(), list);
        }
        return;
    }
    const QFileInfoList files =
        QDir(programFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        if (isListedFile(file)) {
            list.push_back(installedFile(edition, file));
        }
    }
}

QString GetDownloadFolder(const QString& baseFolder) {
    // filePath puts no slash at the end, so it is appended here.
    const QString folder = QDir(baseFolder).filePath(u"DOWNLOAD_8"_qs) + u'/';
    QDir().mkpath(folder);
    return folder;
}

}  // namespace handykit
