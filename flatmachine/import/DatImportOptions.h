#pragma once

// The options of the DAT import, kept in the settings group ShimaConvert.
namespace velmar {

struct DatImportOptions {
    bool convertColour = true;   // key 6 "Color"
    bool pullBoard = true;       // key 7 "Pull"
    bool frontFall = true;       // key 8 "FrontFall"
    bool backRevolution = true;  // key 9 "BackRevolution"
    int rubbishs = 40;           // key 10: waste revolutions
    int ribbings = 10;           // key 11: ribbing revolutions
    int ribbing = 0;             // key 12: ribbing kind
    int package = -1;            // key 13: ribbing side

    static DatImportOptions Read();
    void Save() const;
};

}  // namespace velmar
