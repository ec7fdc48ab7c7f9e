// Holds the lock of the document named by its argument for another process's
// test: prints "held" (or "refused") on standard output, then keeps the lock
// until standard input ends or the process is killed.
#include "app/document/DocumentLock.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const tarvex::LockAttempt attempt =
        tarvex::DocumentLock::Acquire(QString::fromLocal8Bit(argv[1]));
    std::puts(attempt.lock ? "held" : "refused");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return attempt.lock ? 0 : 1;
}
