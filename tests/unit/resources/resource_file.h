// A reader for the .res files windres writes: the resources themselves, and the parts of the
// dialog, menu and version formats that the tests look at. Texts are kept as ASCII strings
// (every text of the program is English).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace talvero::test {

// A resource name or type: a number (an ordinal) or a text.
struct ResourceId {
    bool isNumber = false;
    uint32_t number = 0;
    std::string text;
    bool operator==(const ResourceId&) const = default;
};

// Readable failure messages in the tests.
inline void PrintTo(const ResourceId& id, std::ostream* out) {
    if (id.isNumber) {
        *out << "#" << id.number;
    } else {
        *out << '"' << id.text << '"';
    }
}

struct Resource {
    ResourceId type;
    ResourceId name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

// Every resource in the file, the empty header entry left out. Throws on a malformed file.
std::vector<Resource> ReadResourceFile(const std::string& path);

struct DialogControl {
    uint32_t helpId, exStyle, style;
    int16_t x, y, width, height;
    int32_t id;
    ResourceId windowClass;
    ResourceId text;
};

struct DialogTemplate {
    uint32_t helpId, exStyle, style;
    int16_t x, y, width, height;
    ResourceId menu, windowClass, caption;
    uint16_t pointSize, weight;
    uint8_t italic, charset;
    std::string typeface;
    std::vector<DialogControl> controls;
};
DialogTemplate ParseDialogEx(const std::vector<uint8_t>& data);

// A menu item in reading order; depth 0 is the menu bar.
struct MenuItem {
    int depth;
    uint16_t flags;
    uint16_t id;  // 0 for pop-ups and separators
    std::string text;
    bool operator==(const MenuItem&) const = default;
};
inline void PrintTo(const MenuItem& item, std::ostream* out) {
    *out << "{depth " << item.depth << ", flags " << item.flags << ", id " << item.id << ", \""
         << item.text << "\"}";
}
std::vector<MenuItem> ParseMenu(const std::vector<uint8_t>& data);

// One node of a version record: its key, its value (text or bytes) and its children.
struct VersionNode {
    std::string key;
    bool isText = false;
    std::string text;
    std::vector<uint8_t> bytes;
    std::vector<VersionNode> children;
    const VersionNode* Child(const std::string& childKey) const;
};
VersionNode ParseVersion(const std::vector<uint8_t>& data);

}  // namespace talvero::test
