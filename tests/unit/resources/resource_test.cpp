// The compiled resource script against the program's description of its dialog, menu, images
// and version record. The script and the code take their identifiers from one header; the
// first test holds that header to the documented numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/unit/resources/resource_file.h"
#include "ui/main_dialog.h"

namespace talvero::test {
namespace {

// Window-system values, as windows.h defines them.
constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
constexpr uint32_t DS_SYSMODAL = 0x02, DS_3DLOOK = 0x04, DS_FIXEDSYS = 0x08, DS_SETFONT = 0x40;
constexpr uint32_t LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOINTEGRALHEIGHT = 0x100;
constexpr uint32_t SS_CENTER = 0x1, SS_BITMAP = 0xE, SS_CENTERIMAGE = 0x200;
constexpr uint32_t BS_PUSHBUTTON = 0x0, BS_AUTOCHECKBOX = 0x3, BS_GROUPBOX = 0x7, BS_FLAT = 0x8000;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x80, WS_EX_STATICEDGE = 0x20000;
constexpr uint16_t RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5, RT_GROUP_ICON = 14,
                   RT_VERSION = 16;
// A dialog template names the standard control classes by these numbers instead of by text.
constexpr uint16_t kButtonAtom = 0x80, kStaticAtom = 0x82, kListBoxAtom = 0x83;
// A language id holds the primary language in its low ten bits and the sublanguage above: 0x04 |
// 0x02 << 10 = 0x0804.
constexpr uint16_t kChinesePrc = 0x0804;
constexpr uint16_t MF_POPUP = 0x10, MF_END = 0x80;

// The file is read once for the whole suite. The tests share the resulting vector and only read
// it, so their order does not matter.
class CompiledResources : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { resources_ = ReadResourceFile(TALVERO_RES_FILE); }

    // Returns a reference into the shared vector, so callers may keep a reference to its data for
    // the length of a test. A missing resource throws, which fails the test with the type and name
    // in the message.
    static const Resource& Find(uint16_t type, uint16_t name) {
        for (const Resource& resource : resources_) {
            if (resource.type == ResourceId{true, type, {}} &&
                resource.name == ResourceId{true, name, {}}) {
                return resource;
            }
        }
        throw std::runtime_error("resource " + std::to_string(type) + "/" + std::to_string(name) +
                                 " missing");
    }

    static inline std::vector<Resource> resources_;
};

// ResourceId's equality compares all three fields, so the one not in use must hold its default,
// just as the reader leaves it.
ResourceId Number(uint32_t number) {
    return ResourceId{true, number, {}};
}
// Text("") also stands for a control without text, since the reader turns a lone zero word into an
// empty text.
ResourceId Text(const char* text) {
    return ResourceId{false, 0, text};
}

// memcpy allows offsets that are not multiples of four, such as 14 in the icon group. The value is
// taken in the machine's byte order, so this expects a little-endian host. There is no bounds
// check: callers assert the size of the block first.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint16_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(ResourceIds, AreTheDocumentedNumbers) {
    struct Id {
        const char* name;
        int value, documented;
    };
    const Id ids[] = {
        {"IDD_MAIN", IDD_MAIN, 101},
        {"IDR_MAINMENU", IDR_MAINMENU, 102},
        {"IDB_LOGO", IDB_LOGO, 103},
        {"IDI_APPICON", IDI_APPICON, 104},
        {"IDC_PLAYLIST", IDC_PLAYLIST, 1001},
        {"IDC_STATUS", IDC_STATUS, 1003},
        {"IDC_RANDOM", IDC_RANDOM, 1004},
        {"IDC_AUTOPLAY", IDC_AUTOPLAY, 1007},
        {"IDC_LOOP", IDC_LOOP, 1009},
        {"IDC_VOLUMEUP", IDC_VOLUMEUP, 1014},
        {"IDC_VOLUMEDOWN", IDC_VOLUMEDOWN, 1015},
        {"ID_PLAY", ID_PLAY, 40002},
        {"ID_OPENFILE", ID_OPENFILE, 40003},
        {"ID_OPENLIST", ID_OPENLIST, 40004},
        {"ID_QUIT", ID_QUIT, 40005},
        {"ID_ADDFILE", ID_ADDFILE, 40007},
        {"ID_ADDPATH", ID_ADDPATH, 40008},
        {"ID_STOP", ID_STOP, 40009},
        {"ID_REMOVEFILE", ID_REMOVEFILE, 40011},
        {"ID_REMOVELIST", ID_REMOVELIST, 40012},
    };
    // EXPECT rather than ASSERT, so one run lists all the numbers that differ.
    for (const Id& id : ids)
        EXPECT_EQ(id.value, id.documented) << id.name;
}

TEST_F(CompiledResources, HoldsEachResourceOnceAllInChinesePrc) {
    const std::pair<uint16_t, uint16_t> expected[] = {{RT_DIALOG, IDD_MAIN},
                                                      {RT_MENU, IDR_MAINMENU},
                                                      {RT_BITMAP, IDB_LOGO},
                                                      {RT_GROUP_ICON, IDI_APPICON},
                                                      {RT_VERSION, 1}};
    for (auto [type, name] : expected) {
        SCOPED_TRACE(testing::Message() << "type " << type << " name " << name);
        // Counting also catches a duplicate, which Find() would hide by returning the first match.
        EXPECT_EQ(std::count_if(resources_.begin(), resources_.end(),
                                [&](const Resource& r) {
                                    return r.type == Number(type) && r.name == Number(name);
                                }),
                  1);
    }
    // This loop covers the whole file, so it includes the icon's image, which is not in the list
    // above because its number is only known from the icon group.
    for (const Resource& resource : resources_) {
        SCOPED_TRACE(testing::Message()
                     << "type " << resource.type.number << " name " << resource.name.number);
        EXPECT_EQ(resource.language, kChinesePrc);
    }
}

TEST_F(CompiledResources, MainDialogTemplate) {
    DialogTemplate dialog = ParseDialogEx(Find(RT_DIALOG, IDD_MAIN).data);
    // The number pins the exact bits and the next check explains them: 0x80000000 + 0x00C00000 +
    // 0x00080000 make the upper part, and 0x40 + 0x08 + 0x04 + 0x02 make 0x4E.
    EXPECT_EQ(dialog.style, 0x80c8004eu);
    EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS |
                                DS_3DLOOK | DS_SYSMODAL);
    EXPECT_EQ(dialog.exStyle, WS_EX_TOOLWINDOW);
    EXPECT_EQ(dialog.helpId, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.width, 174);
    EXPECT_EQ(dialog.height, 153);
    EXPECT_EQ(dialog.menu, Number(IDR_MAINMENU));
    EXPECT_EQ(dialog.windowClass, Number(0));  // the default dialog class
    // The caption is stored as a ResourceId, but the parser fills in only its text, so it compares
    // equal to a text id.
    EXPECT_EQ(dialog.caption, Text("TALVERO Media Player"));
    EXPECT_EQ(dialog.pointSize, 8);
    // 400 is the normal font weight, and the charset 1 below is the default one.
    EXPECT_EQ(dialog.weight, 400);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charset, 1);
    EXPECT_EQ(dialog.typeface, "MS Shell Dlg");
}

TEST_F(CompiledResources, MainDialogControlsInTabOrder) {
    constexpr uint32_t kCheckBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    // BS_PUSHBUTTON is zero and adds no bits; it is there to name the kind of button.
    constexpr uint32_t kFlatButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT;
    constexpr uint32_t kCenteredText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
    // The rows follow the order of DialogControl's fields: help id, extended style, style, box,
    // id, class and text. Their sequence matters too, because the dialog manager takes the tab
    // order from the template. An id of -1 is stored as 0xFFFFFFFF and turns negative through the
    // parser's cast.
    const DialogControl expected[] = {
        {0, 0,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
             LBS_NOINTEGRALHEIGHT,
         4, 2, 112, 99, IDC_PLAYLIST, Number(kListBoxAtom), Text("")},
        {0, WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 4, 103, 111, 30,
         -1, Number(kStaticAtom), Number(IDB_LOGO)},
        {0, WS_EX_STATICEDGE, kCenteredText, 4, 135, 166, 11, IDC_STATUS, Number(kStaticAtom),
         Text("Static")},
        {0, 0, kCheckBox, 122, 35, 48, 10, IDC_RANDOM, Number(kButtonAtom), Text("Random")},
        {0, 0, kCheckBox, 122, 21, 48, 10, IDC_AUTOPLAY, Number(kButtonAtom), Text("Auto Play")},
        {0, 0, kCheckBox, 122, 7, 48, 10, IDC_LOOP, Number(kButtonAtom), Text("Loop")},
        {0, 0, kFlatButton, 121, 89, 45, 10, IDC_VOLUMEUP, Number(kButtonAtom), Text("/\\")},
        {0, 0, kFlatButton, 121, 106, 45, 10, IDC_VOLUMEDOWN, Number(kButtonAtom), Text("\\/")},
        {0, WS_EX_STATICEDGE, kCenteredText, 123, 65, 40, 10, -1, Number(kStaticAtom),
         Text("Volume")},
        {0, 0, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 117, 54, 53, 76, -1, Number(kButtonAtom),
         Text("")},
    };
    DialogTemplate dialog = ParseDialogEx(Find(RT_DIALOG, IDD_MAIN).data);
    // This must stop the test on a mismatch, because the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(dialog.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        const DialogControl& want = expected[i];
        const DialogControl& got = dialog.controls[i];
        // Addition binds tighter than <<, so the trace counts the controls from 1.
        SCOPED_TRACE(testing::Message() << "control " << i + 1);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.windowClass, want.windowClass);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.exStyle, want.exStyle);
        EXPECT_EQ(got.helpId, want.helpId);
        // The box is compared as one array, so a failure shows all four numbers together. The
        // extra parentheses keep the commas from splitting the macro's arguments.
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{want.x, want.y, want.width, want.height}));
    }
}

TEST_F(CompiledResources, MenuItemsInOrder) {
    // Menu data stores ids in 16 unsigned bits, where values such as 40002 still fit.
    auto id = [](int value) { return static_cast<uint16_t>(value); };
    // Depth is not stored in the data but worked out by ParseMenu from the pop-up and end flags,
    // so a misplaced flag shows up here as a wrong depth. Rows with no flags, id 0 and no text are
    // separators.
    const std::vector<MenuItem> expected = {
        {0, MF_POPUP, 0, "File"},
        {1, 0, id(ID_OPENFILE), "OpenFile"},
        {1, 0, id(ID_OPENLIST), "OpenList"},
        {1, 0, 0, ""},
        {1, 0, id(ID_ADDFILE), "Add File"},
        {1, 0, id(ID_ADDPATH), "Add Path"},
        {1, 0, 0, ""},
        {1, 0, id(ID_REMOVELIST), "Remove List"},
        {1, 0, id(ID_REMOVEFILE), "Remove File"},
        {1, 0, 0, ""},
        {1, MF_END, id(ID_QUIT), "Quit"},
        {0, 0, id(ID_PLAY), "Play"},
        {0, MF_END, id(ID_STOP), "Stop"},
    };
    EXPECT_EQ(ParseMenu(Find(RT_MENU, IDR_MAINMENU).data), expected);
}

TEST_F(CompiledResources, LogoIs160By40At24Bits) {
    const std::vector<uint8_t>& bitmap = Find(RT_BITMAP, IDB_LOGO).data;
    ASSERT_GE(bitmap.size(), 40u);
    EXPECT_EQ(U32At(bitmap, 0), 40u);                        // BITMAPINFOHEADER
    // Both sizes are signed in the header, and a negative height would mean rows stored from the
    // top down, so the sign is part of the check.
    EXPECT_EQ(static_cast<int32_t>(U32At(bitmap, 4)), 160);  // width
    EXPECT_EQ(static_cast<int32_t>(U32At(bitmap, 8)), 40);   // height, bottom-up
    EXPECT_EQ(U16At(bitmap, 14), 24);                        // bits per pixel
    EXPECT_EQ(U32At(bitmap, 16), 0u);                        // uncompressed
    // A row takes 160 * 3 = 480 bytes, already a multiple of four, so no padding is added. Forty
    // rows and the 40-byte header make 19240 bytes.
    EXPECT_EQ(bitmap.size(), 40u + 160 * 3 * 40);
}

TEST_F(CompiledResources, IconIsOne48By48ImageAt24Bits) {
    const std::vector<uint8_t>& group = Find(RT_GROUP_ICON, IDI_APPICON).data;
    // An icon group is a 6-byte header followed by 14 bytes for each image, so this size leaves
    // room for exactly one.
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(U16At(group, 2), 1);  // icon
    ASSERT_EQ(U16At(group, 4), 1);  // one image
    // The image's entry starts at offset 6 with its width and height, one byte each.
    EXPECT_EQ(group[6], 48);
    EXPECT_EQ(group[7], 48);
    EXPECT_EQ(U16At(group, 12), 24);
    // The last word of the entry is the number of the RT_ICON resource that holds the pixels,
    // which leads from the group to the image.
    uint16_t imageId = U16At(group, 18);
    const std::vector<uint8_t>& image = Find(RT_ICON, imageId).data;
    // The entry repeats the image's size in bytes, and it has to agree with the resource it points
    // to.
    EXPECT_EQ(U32At(group, 14), image.size());
    ASSERT_GE(image.size(), 40u);
    EXPECT_EQ(static_cast<int32_t>(U32At(image, 4)), 48);
    EXPECT_EQ(static_cast<int32_t>(U32At(image, 8)), 96);  // the image and its mask
    EXPECT_EQ(U16At(image, 14), 24);
}

TEST_F(CompiledResources, VersionRecord) {
    VersionNode root = ParseVersion(Find(RT_VERSION, 1).data);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // The fields below are read at offsets up to 40, so a shorter value must end the test here.
    ASSERT_EQ(root.bytes.size(), 52u);  // VS_FIXEDFILEINFO
    struct Field {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Each version half packs two 16-bit numbers: 0x00010002 is 1 and 2, and 0x00000004 is 0 and
    // 4. Together they give the "1, 2, 0, 4" that the strings below spell out.
    const Field fields[] = {
        {"signature", 0, 0xFEEF04BD},
        {"file version high", 8, 0x00010002},
        {"file version low", 12, 0x00000004},
        {"product version high", 16, 0x00010002},
        {"product version low", 20, 0x00000004},
        {"flags mask", 24, 0x17},
        {"flags", 28, 0},
        {"os VOS__WINDOWS32", 32, 0x4},
        {"type VFT_APP", 36, 0x1},
        {"subtype", 40, 0},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(U32At(root.bytes, field.offset), field.value);
    }

    const VersionNode* stringInfo = root.Child("StringFileInfo");
    ASSERT_NE(stringInfo, nullptr);
    ASSERT_EQ(stringInfo->children.size(), 1u);
    const VersionNode& table = stringInfo->children[0];
    // The key is two hexadecimal numbers in a row: language 0x0804 and code page 0x04B0, which is
    // 1200, the one for UTF-16.
    EXPECT_EQ(table.key, "080404b0");
    const std::pair<const char*, const char*> strings[] = {
        {"CompanyName", "TALVERO"},
        {"FileDescription", "TALVERO Application"},
        {"FileVersion", "1, 2, 0, 4"},
        {"OriginalFilename", "TALVERO Media Player.exe"},
        {"ProductName", "TALVERO Media Player"},
        {"ProductVersion", "1, 2, 0, 4"},
    };
    // The lookups below would not notice a string too many, so the count is checked as well.
    EXPECT_EQ(table.children.size(), std::size(strings));
    for (auto [key, value] : strings) {
        SCOPED_TRACE(key);
        // Strings are found by key, so their order in the table is left open.
        const VersionNode* node = table.Child(key);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isText);
        EXPECT_EQ(node->text, value);
    }

    const VersionNode* varInfo = root.Child("VarFileInfo");
    ASSERT_NE(varInfo, nullptr);
    const VersionNode* translation = varInfo->Child("Translation");
    ASSERT_NE(translation, nullptr);
    // The same language and code page as in the table's key, here as two little-endian words:
    // 0x0804 is stored as 04 08 and 0x04B0 as b0 04.
    EXPECT_EQ(translation->bytes, (std::vector<uint8_t>{0x04, 0x08, 0xb0, 0x04}));
}

}  // namespace
}  // namespace talvero::test
