// The I/O floor of one run of the compile program, as a program of its own:
//   pellok3_io_floor READ=<input>... COPY=<stem> PAT=<bytes> CNT=<bytes>...
// reads each input whole and writes files of the sizes given beside <stem>,
// as the compile program puts its file set in place. It links what the
// compile program links and starts as it starts, so that a run of the
// compile program against this one counts what the compile adds to a fresh
// process that only reads and writes.
#include "bench/support/IoFloor.h"

#include <iostream>
#include <optional>

int main(int argc, char* argv[]) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    const std::optional<vekbench::IoFloor> floor = vekbench::IoFloor::FromWords(words);
    if (!floor) {
        std::cerr << "usage: pellok3_io_floor READ=<input>... COPY=<stem> PAT=<bytes>...\n";
        return 2;
    }
    if (const QString failure = floor->Run(); !failure.isEmpty()) {
        std::cerr << qPrintable(failure) << '\n';
        return 1;
    }
    return 0;
}
