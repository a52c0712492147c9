// GNU gettext's PO library, loaded at the first PO file.
#include <gtest/gtest.h>

#include "exchange/gettextpo.h"

namespace skrivolt::exchange {
namespace {

TEST(GettextPoTest, TheInstalledLibraryGivesEveryFunction) {
    const TLoadedGettextPo loaded = LoadGettextPo("libgettextpo.so.0");
    EXPECT_EQ(loaded.failure, "");
#define SKRIVOLT_EXPECT_FOUND(name) EXPECT_NE(loaded.functions.name, nullptr) << #name;
    SKRIVOLT_GETTEXTPO_FUNCTIONS(SKRIVOLT_EXPECT_FOUND)
#undef SKRIVOLT_EXPECT_FOUND
    // The functions found are the library's: a file made with them reads back.
    po_file_t file = loaded.functions.po_file_create();
    ASSERT_NE(file, nullptr);
    const char* const* domains = loaded.functions.po_file_domains(file);
    // A new file has the default domain only.
    ASSERT_NE(domains[0], nullptr);
    EXPECT_STREQ(domains[0], "messages");
    EXPECT_EQ(domains[1], nullptr);
    loaded.functions.po_file_free(file);
}

struct TFailedLoad {
    const char* library;
    const char* expectedPart;
};

class GettextPoFailureTest : public ::testing::TestWithParam<TFailedLoad> {};

TEST_P(GettextPoFailureTest, IsToldInGermanAndNamesTheLibrary) {
    const TLoadedGettextPo loaded = LoadGettextPo(GetParam().library);
    EXPECT_NE(loaded.failure.find(GetParam().library), std::string::npos) << loaded.failure;
    EXPECT_NE(loaded.failure.find(GetParam().expectedPart), std::string::npos) << loaded.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, GettextPoFailureTest,
    ::testing::Values(TFailedLoad{"libskrivolt-missing.so.0", "lässt sich nicht laden"},
                      // A library that is there but is not gettext's lacks its first function.
                      TFailedLoad{"libm.so.6", "ihr fehlt po_file_create"}));

TEST(GettextPoTest, TheProgramsLibraryIsLoadedOnce) {
    std::string why;
    const TGettextPo* first = GettextPo(why);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_EQ(GettextPo(why), first);
    EXPECT_EQ(why, "");
}

}  // namespace
}  // namespace skrivolt::exchange
