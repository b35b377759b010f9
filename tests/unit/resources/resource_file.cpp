/*
 * Decodes compiled resources with a forward-moving cursor, Reader, that throws when a read would
 * pass the end of its block. ReadResourceFile splits a file into entries, and the data of one
 * entry then goes to ParseDialogEx, ParseMenu or ParseVersion, which turn it into plain structs.
 * The formats are sequences without field offsets, so the order of the reads is the format itself.
 * Alignment is counted from the start of the block that a Reader was given.
 */
#include "tests/unit/resources/resource_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvero::test {
namespace {

// Reads little-endian fields from a byte block, refusing to step past its end.
class Reader {
  public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    uint8_t U8() { return Need(1), bytes_[offset_++]; }
    uint16_t U16() {
        Need(2);
        // The low byte comes first: 0x34 0x12 gives 0x1234.
        uint16_t value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
        offset_ += 2;
        return value;
    }
    uint32_t U32() {
        // The low half gets its own statement because the operands of | have no fixed order of
        // evaluation, and both reads move the cursor.
        uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    // A zero-terminated UTF-16 text, kept as ASCII.
    std::string Text() {
        std::string text;
        // The loop consumes the terminating zero without storing it, which leaves the cursor on
        // the field after the text.
        for (uint16_t c = U16(); c != 0; c = U16())
            text.push_back(static_cast<char>(c));
        return text;
    }
    // 0xFFFF and a number, or a text.
    ResourceId Id() {
        ResourceId id;
        Need(2);
        // This looks at the word without moving, so that if it is a text its first character is
        // still there for Text().
        if (bytes_[offset_] == 0xFF && bytes_[offset_ + 1] == 0xFF) {
            U16();
            id.isNumber = true;
            id.number = U16();
        } else {
            id.text = Text();
        }
        return id;
    }
    // A dialog's menu and class fields: 0 for none, 0xFFFF and a number, or a text.
    ResourceId OptionalId() {
        Need(2);
        if (bytes_[offset_] == 0 && bytes_[offset_ + 1] == 0) {
            U16();
            // An absent field is reported as number 0, with the zero word consumed.
            return ResourceId{true, 0, {}};
        }
        return Id();
    }
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8. It may pass the end after a
    // last field without padding, which is why AtEnd() tests with >=.
    void Align4() { offset_ = (offset_ + 3) & ~size_t{3}; }
    void Skip(size_t count) { Need(count), offset_ += count; }
    size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ >= size_; }

  private:
    void Need(size_t count) const {
        if (offset_ + count > size_) throw std::runtime_error("resource data ends early");
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t offset_ = 0;
};

VersionNode ParseVersionNode(const uint8_t* bytes, size_t size) {
    Reader header(bytes, size);
    uint16_t length = header.U16();
    uint16_t valueLength = header.U16();
    uint16_t type = header.U16();
    // Six bytes are the three header words. The lower bound also guarantees that the loop over the
    // children moves forward with each child.
    if (length > size || length < 6) throw std::runtime_error("bad version node length");
    // This second reader ends at the node's own length, so the search for children stops before
    // the node's siblings.
    Reader node(bytes, length);
    node.Skip(6);
    VersionNode result;
    result.key = node.Text();
    node.Align4();
    if (type == 1) {
        result.isText = true;
        // The value length counts UTF-16 characters, the terminating zero included.
        if (valueLength > 0) result.text = node.Text();
    } else {
        node.Skip(valueLength);
        // Skip() has checked the range already, so the value is the valueLength bytes just behind
        // the cursor.
        result.bytes.assign(bytes + node.Offset() - valueLength, bytes + node.Offset());
    }
    node.Align4();
    while (!node.AtEnd()) {
        size_t at = node.Offset();
        // A child starts at a multiple of four, so alignment counted from its own start agrees
        // with the parent's.
        VersionNode child = ParseVersionNode(bytes + at, length - at);
        Reader childHeader(bytes + at, length - at);
        // A node's length leaves out the padding after it, hence the alignment that follows.
        node.Skip(childHeader.U16());
        node.Align4();
        result.children.push_back(std::move(child));
    }
    return result;
}

// A DIALOGEX spells the help id and the styles, and the box in dialog units, of the dialog and of
// each control alike.
template <typename Item>
void ReadStyles(Reader& reader, Item& item) {
    item.helpId = reader.U32();
    item.exStyle = reader.U32();
    item.style = reader.U32();
}

template <typename Item>
void ReadBox(Reader& reader, Item& item) {
    // The cast keeps the bits and makes them signed: 0xFFFF becomes -1.
    item.x = static_cast<int16_t>(reader.U16());
    item.y = static_cast<int16_t>(reader.U16());
    item.width = static_cast<int16_t>(reader.U16());
    item.height = static_cast<int16_t>(reader.U16());
}

}  // namespace

std::vector<Resource> ReadResourceFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<Resource> resources;
    Reader reader(bytes.data(), bytes.size());
    while (!reader.AtEnd()) {
        size_t start = reader.Offset();
        uint32_t dataSize = reader.U32();
        uint32_t headerSize = reader.U32();
        Resource resource;
        resource.type = reader.Id();
        resource.name = reader.Id();
        reader.Align4();
        reader.U32();  // data version
        reader.U16();  // memory flags
        resource.language = reader.U16();
        // The header size counts from the start of the entry. With a numeric type and name, 24
        // bytes have been read by now, so a 32-byte header leaves 8 to skip.
        reader.Skip(start + headerSize - reader.Offset());
        resource.data.assign(bytes.begin() + reader.Offset(),
                             bytes.begin() + reader.Offset() + dataSize);
        reader.Skip(dataSize);
        reader.Align4();
        // The file starts with an empty entry that only marks the format.
        if (dataSize == 0 && resource.type.isNumber && resource.type.number == 0) continue;
        resources.push_back(std::move(resource));
    }
    return resources;
}

DialogTemplate ParseDialogEx(const std::vector<uint8_t>& data) {
    Reader reader(data.data(), data.size());
    if (reader.U16() != 1 || reader.U16() != 0xFFFF) throw std::runtime_error("not a DIALOGEX");
    DialogTemplate dialog{};
    ReadStyles(reader, dialog);
    // The control count stands between the styles and the box for the dialog only, so the two are
    // read by separate helpers.
    uint16_t count = reader.U16();
    ReadBox(reader, dialog);
    dialog.menu = reader.OptionalId();
    dialog.windowClass = reader.OptionalId();
    dialog.caption.text = reader.Text();
    dialog.pointSize = reader.U16();
    dialog.weight = reader.U16();
    dialog.italic = reader.U8();
    dialog.charset = reader.U8();
    dialog.typeface = reader.Text();
    for (uint16_t i = 0; i < count; i++) {
        reader.Align4();
        DialogControl control{};
        ReadStyles(reader, control);
        ReadBox(reader, control);
        control.id = static_cast<int32_t>(reader.U32());
        control.windowClass = reader.Id();
        control.text = reader.Id();
        // The inner read takes the size word first, so the skip starts right behind it.
        reader.Skip(reader.U16());  // creation data
        dialog.controls.push_back(control);
    }
    return dialog;
}

std::vector<MenuItem> ParseMenu(const std::vector<uint8_t>& data) {
    constexpr uint16_t kPopup = 0x10;
    constexpr uint16_t kEnd = 0x80;
    Reader reader(data.data(), data.size());
    if (reader.U16() != 0) throw std::runtime_error("not a plain MENU");
    // The second header word tells how many more header bytes come before the first item.
    reader.Skip(reader.U16());
    std::vector<MenuItem> items;
    int depth = 0;
    std::vector<bool> lastAtDepth;  // whether the level's current item carried the end flag
    while (!reader.AtEnd()) {
        MenuItem item{depth, reader.U16(), 0, {}};
        // A pop-up has no id word in the data; its text follows the flags directly.
        if ((item.flags & kPopup) == 0) item.id = reader.U16();
        item.text = reader.Text();
        items.push_back(item);
        if (item.flags & kPopup) {
            lastAtDepth.push_back((item.flags & kEnd) != 0);
            depth++;
            continue;
        }
        // An item with the end flag closes its level, and every enclosing level whose pop-up
        // was itself the last one.
        if (item.flags & kEnd) {
            // For a pop-up without the end flag, false is pushed and its items get depth 1. When
            // its last item ends the level, depth returns to 0 and the loop stops, so the next
            // item is on the bar. Had the pop-up carried the flag itself, the loop would go on
            // outwards.
            while (depth > 0) {
                depth--;
                bool popupWasLast = lastAtDepth.back();
                lastAtDepth.pop_back();
                if (!popupWasLast) break;
            }
        }
    }
    return items;
}

// Looks at direct children only and returns the first match, or null. The pointer leads into this
// node's own vector, so it is valid only while that stays unchanged.
const VersionNode* VersionNode::Child(const std::string& childKey) const {
    for (const VersionNode& child : children) {
        if (child.key == childKey) return &child;
    }
    return nullptr;
}

VersionNode ParseVersion(const std::vector<uint8_t>& data) {
    return ParseVersionNode(data.data(), data.size());
}

}  // namespace talvero::test
