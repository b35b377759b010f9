// The Windows side of the file-chooser seam: each File-menu command's request becomes the
// OPENFILENAMEA fields the program has always passed.
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_dialog.h"
#include "platform/win32/open_file_fields.h"
#include "ui/file_commands.h"

namespace talvero::testing {
namespace {

// What is kept of a request after the command returns. The path buffer belongs to a chooser local
// to the command, so its contents are judged during the call and only the verdict is stored.
struct Asked {
    platform::win32::OpenFileFields fields;
    void* owner;
    bool pathWasZeroed;
};
std::optional<Asked> g_asked;

}  // namespace
}  // namespace talvero::testing

// Stands in for the chooser: keeps the fields the Windows side would pass, then cancels.
int talvero::platform::ChooseFileToOpen(const FileChoiceRequest& request) {
    bool zeroed = true;
    for (uint32_t i = 0; i < request.pathCapacity; i++)
        zeroed = zeroed && request.path[i] == '\0';
    testing::g_asked = testing::Asked{win32::MakeOpenFileFields(request), request.owner, zeroed};
    // Zero means cancelled, so the command returns 0 and leaves playlist and player alone.
    return 0;
}

namespace talvero::testing {
namespace {

using namespace std::string_literals;

struct CommandCase {
    const char* label;
    int (*command)(void*);
    // A std::string, since the filter has zero bytes inside it. The s suffix on the literals keeps
    // their full length, where a plain literal would end at the first zero.
    std::string filter;
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }
};

class EachFileCommandOnWindows : public ::testing::TestWithParam<CommandCase> {};

TEST_P(EachFileCommandOnWindows, PassesItsFilterTheFirstKindTheBufferAndMustExist) {
    int owner = 0;
    g_asked.reset();
    EXPECT_EQ(GetParam().command(&owner), 0);
    // Stops the test here if the chooser was not called, as the lines below dereference g_asked.
    ASSERT_TRUE(g_asked.has_value());
    EXPECT_EQ(g_asked->fields.filter, GetParam().filter);
    // The request's firstKind is 0, but OPENFILENAMEA counts filters from 1.
    EXPECT_EQ(g_asked->fields.filterIndex, 1u);
    EXPECT_EQ(g_asked->fields.maxFile, 1023u);
    EXPECT_EQ(g_asked->fields.flags, platform::win32::kOfnFileMustExist);
    EXPECT_EQ(g_asked->owner, &owner);
    EXPECT_TRUE(g_asked->pathWasZeroed);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EachFileCommandOnWindows,
    ::testing::Values(
        CommandCase{"OpenFile", OpenFileCommand, "Mp3 File\0*.mp3\0All File\0*.*\0\0"s},
        CommandCase{"OpenList", OpenListCommand, "Playlist File\0*.lst\0All File\0*.*\0\0"s},
        CommandCase{"AddFile", AddFileCommand, "Mp3 File\0*.mp3\0All File\0*.*\0\0"s},
        CommandCase{"AddPath", AddPathCommand, "Mp3 File Path\0*.mp3\0All File\0*.*\0\0"s}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace talvero::testing
