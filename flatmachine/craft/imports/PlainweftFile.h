#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// A Plainweft file (".EHX") stores its document scrambled: every byte stands
// for one character through a substitution table of the printable characters;
// every other byte stands for the character of its own code.
namespace velmar {

// The document text of a file's bytes.
QString DescramblePlainweft(QByteArrayView bytes);

// The bytes that stand for `text`; nothing when it holds a character beyond
// a byte's reach.
std::optional<QByteArray> ScramblePlainweft(QStringView text);

}  // namespace velmar
