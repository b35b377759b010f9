#include "platform/win32/open_file_fields.h"

namespace talvero::platform::win32 {

OpenFileFields MakeOpenFileFields(const FileChoiceRequest& request) {
    OpenFileFields fields{};
    for (uint32_t i = 0; i < request.kindCount; i++) {
        // Appended with their terminators: the zero bytes are the list's separators.
        fields.filter.append(request.kinds[i].name).push_back('\0');
        fields.filter.append(request.kinds[i].pattern).push_back('\0');
    }
    fields.filter.push_back('\0');
    fields.filterIndex = request.firstKind + 1;
    fields.maxFile = request.pathCapacity;
    // Without OFN_NOCHANGEDIR: a choice makes the chosen file's folder the current one.
    fields.flags = request.mustExist ? kOfnFileMustExist : 0;
    return fields;
}

}  // namespace talvero::platform::win32
