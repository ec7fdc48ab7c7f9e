// Replaces the earlier file set of "s" in a folder with the new one and is
// killed at one step of it:
//   FileSetChild <folder> <step>
// Step 0 kills the process after the working copies are written, before the
// replacement begins.
#include "cntcompiler/routine/tests/FileSetFixture.h"

#include <QString>

#include <csignal>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int step = QString::fromLatin1(argv[2]).toInt();
    pellok::test::FaultySteps steps(step, pellok::test::FaultySteps::Fault::Kill);
    pellok::OutputFiles outputs(steps);
    if (!pellok::test::WriteNewSet(outputs, folder)) {
        return 3;
    }
    if (step == 0) {
        std::raise(SIGKILL);
    }
    return outputs.Commit() ? 1 : 0;
}
