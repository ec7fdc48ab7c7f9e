/*
 * Sorts picture files by the end of their name, not by their content: each kind check hands its
 * extensions to isFileOfKind, which tests the text first and asks the file system only after a
 * match.
 */
#include "utility/bitmap/FileKinds.h"

#include <QFileInfo>

#include <initializer_list>

namespace handykit {

namespace {

constexpr qsizetype ShortestName = 5;

bool isFileOfKind(const QString& name, std::initializer_list<QStringView> extensions) {
    // The length counts the folder part of a path too.
    if (name.size() < ShortestName) {
        return false;
    }
    for (const QStringView extension : extensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            return QFileInfo(name).isFile();
        }
    }
    return false;
}

}  // namespace

bool IsBmpFile(const QString& name) {
    return isFileOfKind(name, {u".BMP"});
}

bool IsJpgFile(const QString& name) {
    return isFileOfKind(name, {u".JPG", u".JPEG"});
}

bool IsTifFile(const QString& name) {
    return isFileOfKind(name, {u".TIF", u".TIFF"});
}

bool IsPngFile(const QString& name) {
    return isFileOfKind(name, {u".PNG"});
}

bool IsGifFile(const QString& name) {
    return isFileOfKind(name, {u".GIF"});
}

bool IsImageFile(const QString& name) {
    return IsJpgFile(name) || IsTifFile(name) || IsPngFile(name) || IsGifFile(name);
}

bool HasFileNameSuffix(const QString& path, QStringView suffix) {
    const QString name = QFileInfo(path).fileName();
    // The name must be strictly longer, so a file called just .bmp fails for the suffix .bmp: 4 is
    // not above 4.
    return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
}

}  // namespace handykit
