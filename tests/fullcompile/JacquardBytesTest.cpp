// Jacquards of colour blocks made in code, compiled whole, the parts of each
// compile compared byte for byte, by their digest, with those the compile
// gave when the table was made. The blocks set how the passes' plans run:
// runs of a few needles, of eight and more, and longer than the loop table
// leaves unwritten, on the face and under each backing.

#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/PatternArchives.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"
#include "tests/fullcompile/PartsDigest.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct JacquardCase {
    const char* name;
    compiletest::Jacquard jacquard;
    // The SHA-256 of the compile's parts, in hex.
    const char* digest;
};

const std::vector<JacquardCase>& Cases() {
    static const std::vector<JacquardCase> cases{
        {"threeColoursBackedEverywhere",
         {.needles = 200, .rows = 32},
         "dcef63c80106a9061da726b810627fad22fb054295b237e46d26726af41634b2"},
        {"threeColoursInSmallBlocks",
         {.needles = 200, .rows = 32, .block = 3},
         "01b4e4abe134df79e0ce6facbea13fe8c1c8dd96b75b93ca4eec052b28b40244"},
        {"threeColoursInWideBlocks",
         {.needles = 200, .rows = 32, .block = 40},
         "c9fd2ad770a7670f64fdcac2f8bfede8259c8bc23bbc41cf741ec6131d01f3bc"},
        {"threeColoursBackedInTurn",
         {.needles = 200, .rows = 32, .backing = 3},
         "7d48b113c2231f8852cfc511b97aa3176dab9dd4058667450ca620d05f1108ca"},
        {"threeColoursBackedOneByOne",
         {.needles = 200, .rows = 32, .block = 5, .backing = 16},
         "36881c24354c978acf22b4ac479aa47a8ebc35f7a933f1d1832025753e4353ec"},
        {"twoColours",
         {.needles = 201, .rows = 32, .block = 6, .weaveMode = 21},
         "f51114ffdecaf40ad359985ae4eff7e2bd3afdf2c8c510be986f99aa196f1a98"},
    };
    return cases;
}

class JacquardBytes : public testing::TestWithParam<JacquardCase> {
protected:
    // Saves the case's document, compiles it whole into the HCD file beside
    // it and reads the file's parts into `m_parts`; false when the compile
    // failed.
    bool Compile(const compiletest::Jacquard& jacquard) {
        const QString folder = vektest::scratchFolder();
        const QString path = folder + u"JACQUARD.VEK"_qs;
        const std::vector<platform::CompoundStream> streams{
            {platform::kContentsStream.toString(), compiletest::JacquardArchive(jacquard).Bytes()}};
        if (!platform::writeCompoundFile(path, streams)) {
            return false;
        }
        compile::tagHcdBufferInfo converted;
        const compile::tagMachineCompileParameter options;
        const compile::tagBuildHcdInfo build{.keepSectioned = 1};
        return compile::CCompileImpl::CF_7(path, converted, options, build) == 1 &&
               compile::CCompileImpl::CF_5(folder + u"JACQUARD.HCD"_qs, m_parts, 1, nullptr) == 1;
    }

    compile::tagHcdBufferInfo m_parts;
};

TEST_P(JacquardBytes, TheCompileKeepsItsBytes) {
    ASSERT_TRUE(Compile(GetParam().jacquard))
        << vektest::boxTextList().join(u"\n"_qs).toStdString();
    EXPECT_EQ(fullcompiletest::PartsDigest(m_parts), GetParam().digest);
}

std::string CaseName(const testing::TestParamInfo<JacquardCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Blocks, JacquardBytes, testing::ValuesIn(Cases()), CaseName);

}  // namespace
