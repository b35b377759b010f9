// The block that holds the file being decoded, for tests that check it is released after a play.
#pragma once

namespace talvero {

// Null except while a file is decoded. Player thread only.
extern unsigned char* g_fileBuffer;

}  // namespace talvero
