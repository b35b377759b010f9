// The folder listing under the folder scan: which names a pattern finds in a folder.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/folder_listing.h"
#include "tests/support/temp_files.h"

namespace talvero::testing {
namespace {

std::vector<std::string> ListMatches(const std::string& folderPart, const char* pattern) {
    std::vector<std::string> names;
    char name[platform::kFoundNameBytes] = {};
    platform::FindHandle find = platform::FindFirstMatch(folderPart.c_str(), pattern, name);
    if (find == nullptr) return names;
    do {
        names.push_back(name);
    } while (platform::FindNextMatch(find, name) != 0);
    platform::FindCloseMatch(find);
    std::sort(names.begin(), names.end());  // the system's order is its own
    return names;
}

struct ListingCase {
    const char* pattern;
    std::vector<std::string> expected;  // sorted
    friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.pattern; }
};

class FolderListingTest : public ::testing::TestWithParam<ListingCase> {
  protected:
    void SetUp() override {
        for (const char* file :
             {"a.mp3", "B.MP3", "c.wav", "song.mp3.bak", "abab.mp3", "noext", ".hidden.mp3"}) {
            scratch.WriteText(file);
        }
        scratch.AddFolder("x.mp3");
    }
    TempFolder scratch;
};

// The folder is the one named, not the current one.
TEST_P(FolderListingTest, FindsExactlyTheMatchingNames) {
    EXPECT_EQ(ListMatches(scratch.FolderPart(), GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FolderListingTest,
    ::testing::Values(
        // Case does not matter, folders count, and a leading dot is an ordinary character.
        ListingCase{"*.mp3", {".hidden.mp3", "B.MP3", "a.mp3", "abab.mp3", "x.mp3"}},
        ListingCase{"*.MP3", {".hidden.mp3", "B.MP3", "a.mp3", "abab.mp3", "x.mp3"}},
        ListingCase{"?.mp3", {"B.MP3", "a.mp3", "x.mp3"}}, ListingCase{"*.wav", {"c.wav"}},
        ListingCase{"*mp3*",
                    {".hidden.mp3", "B.MP3", "a.mp3", "abab.mp3", "song.mp3.bak", "x.mp3"}},
        // A '*' has to give back characters it took for the rest of the pattern to match.
        ListingCase{"*b*b.mp3", {"abab.mp3"}}, ListingCase{"a*b.mp3", {"abab.mp3"}},
        ListingCase{"noext", {"noext"}}, ListingCase{"noext?", {}}, ListingCase{"*.ogg", {}}));

TEST(FolderListing, FindsNothingInAnEmptyFolderAndAfterTheLastName) {
    TempFolder scratch;
    const std::string folder = scratch.FolderPart();
    char name[platform::kFoundNameBytes] = {};
    EXPECT_EQ(platform::FindFirstMatch(folder.c_str(), "*.mp3", name), nullptr);

    scratch.WriteText("only.mp3");
    platform::FindHandle find = platform::FindFirstMatch(folder.c_str(), "*.mp3", name);
    ASSERT_NE(find, nullptr);
    EXPECT_STREQ(name, "only.mp3");
    EXPECT_EQ(platform::FindNextMatch(find, name), 0);
    platform::FindCloseMatch(find);
}

}  // namespace
}  // namespace talvero::testing
