/*
 * Asks for a file, picks the format by the name's suffix and moves the work parameters in or out.
 * HCD files go through ReadHcdWorkParams and WriteHcdWorkParams, .WOK files through the WokFile
 * functions, and a name with neither suffix is treated as a .SAV record. Three things last between
 * calls: m_path steers the next save dialog, m_origin its filter and default suffix, and
 * m_savRecord supplies the bytes around the parameters when a record is saved.
 */
#include "flatmachine/workparams/WorkFiles.h"

#include "flatmachine/workparams/HcdWorkParams.h"
#include "flatmachine/workparams/WokFile.h"
#include "flatmachine/workparams/WorkParamValues.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/FileKinds.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace velmar {
namespace {

// A path this short cannot end in a name and a suffix.
constexpr qsizetype kShortestWorkPath = 4;

QString Filter(QStringView second) {
    return CLanguageHelper::GetLangString(u"Work Files"_qs) + u" (*.WOK *"_qs + second.toString() +
           u')';
}

std::vector<std::uint8_t> Bytes(const QByteArray& read) {
    return {read.begin(), read.end()};
}

// Points into `bytes` without copying, so they must outlive the view.
QByteArrayView View(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

void TellUnopened(const QString& path) {
    prefsmith::Message(CLanguageHelper::GetLangString(u"The file %1 cannot be opened."_qs)
                           .arg(QFileInfo(path).fileName()));
}

}  // namespace

bool WorkFiles::Load(compile::tagWorkParamData& params, int& buildHcdFlag) {
    const QString path = platform::presentFileDialog(
        {.kind = platform::FileDialogKind::Open, .filter = Filter(u".SAV"), .defaultSuffix = {}});
    if (path.isEmpty()) {
        return false;
    }
    // The path is kept before the file is read, so the save dialog proposes it even after a failed
    // load.
    m_path = path;
    if (path.size() <= kShortestWorkPath) {
        return false;
    }
    return handykit::HasFileNameSuffix(path, u".HCD") ? LoadHcd(path, params, buildHcdFlag)
                                                      : LoadFile(path, params);
}

bool WorkFiles::LoadFile(const QString& path, compile::tagWorkParamData& params) {
    QFile file;
    // A true result means that the open failed.
    if (platform::openRegularFile(file, path)) {
        TellUnopened(path);
        return false;
    }
    if (handykit::HasFileNameSuffix(path, u".WOK")) {
        // The length is checked before readAll, so an overlong file is not read into memory.
        if (file.size() > static_cast<qint64>(kLongestWokFile) ||
            !ReadWokFile(Bytes(file.readAll()), params)) {
            return false;
        }
        m_origin = Origin::Other;
        return true;
    }
    // At most 3452 bytes are read: a longer file is judged by its start, a shorter one is refused
    // by FromFile.
    const std::optional<SavRecord> record =
        SavRecord::FromFile(Bytes(file.read(static_cast<qint64>(SavRecord::kBytes))));
    if (!record) {
        return false;
    }
    // The record is kept even when its kind says that no work parameters are present: `params`
    // then stays as it was, but a later .SAV save still starts from this record.
    m_savRecord = *record;
    m_origin = Origin::Sav;
    if (!record->HoldsWorkParams()) {
        return false;
    }
    record->TakeInto(params);
    return true;
}

bool WorkFiles::LoadHcd(const QString& path, compile::tagWorkParamData& params, int& buildHcdFlag) {
    const std::optional<HcdWorkParams> read = ReadHcdWorkParams(path);
    if (!read) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The file %1 holds no work parameters that can be read; they stay as they were."_qs)
                .arg(QFileInfo(path).fileName()));
        return false;
    }
    TakeWorkParams(read->params, params);
    buildHcdFlag = read->buildHcdFlag;
    m_origin = Origin::Hcd;
    return true;
}

bool WorkFiles::Save(const compile::tagWorkParamData& params, int buildHcdFlag) {
    const bool plain = m_origin == Origin::Other;
    const QString path = platform::presentFileDialog(
        {.kind = platform::FileDialogKind::Save,
         .filter = SaveFilter(),
         .defaultSuffix = plain ? u"WOK"_qs : QString(),
         .folder = m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath(),
         .proposedName = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName()});
    if (path.isEmpty()) {
        return false;
    }
    m_path = path;
    if (path.size() <= kShortestWorkPath) {
        return false;
    }
    if (handykit::HasFileNameSuffix(path, u".HCD")) {
        if (!WriteHcdWorkParams(path, params, buildHcdFlag)) {
            prefsmith::Message(u"The HCD file could not be changed and stays as it was."_qs);
            return false;
        }
        return true;
    }
    return SaveFile(path, params);
}

bool WorkFiles::SaveFile(const QString& path, const compile::tagWorkParamData& params) {
    if (handykit::HasFileNameSuffix(path, u".WOK")) {
        // The temporary vector lives until the call has returned, which the view into it needs.
        return prefsmith::WriteFileOrTell(path, View(WokFileBytes(params)));
    }
    // PutFrom works on a copy, so m_savRecord stays as loaded. Without an earlier .SAV file it is
    // the default record, which already has its magic, kind and size.
    SavRecord record = m_savRecord;
    record.PutFrom(params);
    return prefsmith::WriteFileOrTell(path, View(record.Bytes()));
}

QString WorkFiles::SaveFilter() const {
    switch (m_origin) {
        case Origin::Sav:
            return Filter(u".SAV");
        case Origin::Hcd:
            return Filter(u".HCD");
        case Origin::Other:
            break;
    }
    return CLanguageHelper::GetLangString(u"Work Files"_qs) + u" (*.WOK)"_qs;
}

}  // namespace velmar
