/*
 * Exercises the playlist in memory: building entries from paths, appending, searching by name,
 * erasing and clearing. The functions work on one playlist shared by the whole process, which is
 * why the tests that append run on the FreshState fixture. AppendNamed fills the list and AllNames
 * reads it back, so short names show the order after each operation. An index is a position, not
 * an identity: erasing an entry shifts the later ones down by one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "playlist/playlist.h"
#include "tests/support/fresh_state.h"

namespace talvero {
namespace {

using PlaylistModel = testing::FreshState;

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < EntryCount(); ++i)
        names.push_back(EntryAt(i).name);
    return names;
}

// The folder in front is needed: a name is the text behind the last '/', so a bare "a" would give
// an entry with an empty name.
void AppendNamed(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        ASSERT_EQ(AppendEntry(MakePlaylistEntry(("/Music/" + name).c_str())), 1);
}

// The two fields are cut separately. With 300 'n' the path of 303 bytes stays whole and the name
// drops to 255. With 1500 'p' the path of 1503 bytes is cut to 1023 as well.
TEST(MakePlaylistEntry, CutsOverlongTextsToFitTheirFields) {
    std::string longName(300, 'n');
    PlaylistEntry named = MakePlaylistEntry(("/d/" + longName).c_str());
    EXPECT_EQ(std::string(named.path), "/d/" + longName);
    EXPECT_EQ(std::string(named.name), longName.substr(0, 255));

    std::string longPath = "/d/" + std::string(1500, 'p');
    PlaylistEntry cut = MakePlaylistEntry(longPath.c_str());
    EXPECT_EQ(std::string(cut.path), longPath.substr(0, 1023));
    EXPECT_EQ(std::string(cut.name), std::string(1020, 'p').substr(0, 255));
}

TEST_F(PlaylistModel, AppendCopiesTheWholeRecordInOrder) {
    PlaylistEntry first = MakePlaylistEntry("/d/first.mp3");
    // Bytes behind the terminators travel with the record too.
    memset(first.path + 20, 'x', 100);
    ASSERT_EQ(AppendEntry(first), 1);
    ASSERT_EQ(AppendEntry(MakePlaylistEntry("/d/second.mp3")), 1);

    ASSERT_EQ(EntryCount(), 2u);
    // The path and its terminator take bytes 0 to 12, so the fill from byte 20 leaves the text as
    // it was. Copying the fields as strings would lose those bytes and fail here.
    EXPECT_EQ(memcmp(&EntryAt(0), &first, sizeof first), 0);
    EXPECT_STREQ(EntryAt(1).name, "second.mp3");
}

// "a.mp3" stands at 2 and 5. Erasing index 0 moves the pair to 1 and 4; erasing index 1 then
// removes the first of them and leaves the other at 3.
TEST_F(PlaylistModel, FindsTheLowestIndexWithTheExactName) {
    AppendNamed({"b.mp3", "c.mp3", "a.mp3", "d.mp3", "e.mp3", "a.mp3"});

    EXPECT_EQ(FindEntryByName("a.mp3"), 2u);
    EXPECT_EQ(FindEntryByName("A.MP3"), std::nullopt);
    EXPECT_EQ(FindEntryByName("a.mp3 "), std::nullopt);
    EXPECT_EQ(FindEntryByName(""), std::nullopt);
    EraseEntry(0);
    EXPECT_EQ(FindEntryByName("a.mp3"), 1u);
    EraseEntry(1);
    EXPECT_EQ(FindEntryByName("a.mp3"), 3u);
}

TEST_F(PlaylistModel, EraseMovesLaterEntriesDownKeepingTheirOrder) {
    struct Case {
        uint32_t index;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {0, {"b", "c", "d"}},
        {1, {"a", "c", "d"}},
        {3, {"a", "b", "c"}},
        {4, {"a", "b", "c", "d"}},  // past the end: nothing to erase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ClearPlaylist();
        AppendNamed({"a", "b", "c", "d"});
        EraseEntry(c.index);
        EXPECT_EQ(AllNames(), c.left);
    }
}

// The count is unsigned: taking one from an empty playlist must leave 0, not wrap round to a huge
// number.
TEST_F(PlaylistModel, RemoveLastAndClearOnAnEmptyPlaylistChangeNothing) {
    RemoveLastEntry();
    ClearPlaylist();
    EXPECT_EQ(EntryCount(), 0u);

    AppendNamed({"a", "b"});
    RemoveLastEntry();
    EXPECT_EQ(AllNames(), std::vector<std::string>{"a"});
}

TEST_F(PlaylistModel, ClearReleasesTheStorage) {
    AppendNamed({"a", "b", "c"});
    // A lower bound, since the storage may have room for more than the three entries.
    EXPECT_GE(PlaylistStorageInBytes(), 3 * sizeof(PlaylistEntry));
    ClearPlaylist();
    EXPECT_EQ(EntryCount(), 0u);
    EXPECT_EQ(PlaylistStorageInBytes(), 0u);
}

// A removed entry's place is taken again by a later one: the order stays that of appending, and
// each record keeps its own bytes, also past the first block of records.
TEST_F(PlaylistModel, EntriesAppendedAfterRemovalsKeepTheOrderOfAppending) {
    std::vector<std::string> expected;
    for (int i = 0; i < 2500; i++) {
        std::string name = "n" + std::to_string(i);
        AppendNamed({name});
        expected.push_back(name);
    }
    EraseEntry(10);
    expected.erase(expected.begin() + 10);
    // Index 2000 now holds "n2001", because the first erase moved everything behind it down by
    // one. The vector is erased in the same order to match.
    EraseEntry(2000);
    expected.erase(expected.begin() + 2000);
    RemoveLastEntry();
    expected.pop_back();
    AppendNamed({"late1", "late2", "late3"});
    expected.insert(expected.end(), {"late1", "late2", "late3"});
    EXPECT_EQ(AllNames(), expected);
    // 2500 entries less three removed leave 2497, at 0 to 2496, so "late1" lands at 2497 and
    // "late2" at 2498.
    EXPECT_EQ(FindEntryByName("late2"), 2498u);
    EXPECT_EQ(std::string(EntryAt(2498).path), "/Music/late2");
}

}  // namespace
}  // namespace talvero
