#pragma once

#include "flatmachine/yarn/YarnPage.h"

#include <QByteArray>

#include <span>

namespace velmar {

// A yarn settings file (.YNS), little-endian: int32 version 256, int32 N,
// then the first 256 bytes of each of N pages in page order.
QByteArray YnsFileBytes(std::span<const YarnPage> pages);

enum class YnsReadStatus {
    Read,          // the pages that the file and the list both have were read
    OtherVersion,  // the first number is not 256; nothing changed
    Short,         // the file ends before the pages it announces; nothing changed
};

// Reads the file's pages into the first 256 bytes of `pages` in order, as
// many as the file announces and the list holds; a later page keeps what it
// holds, and the list never grows. The bytes of every page to be read are
// checked before any is taken, so a file cut short changes nothing.
YnsReadStatus ReadYnsFile(const QByteArray& file, std::span<YarnPage> pages);

}  // namespace velmar
