// The fixed text buffers every layer shares: a path and a display name, each with its
// terminating zero. The engine keeps the path to play in one, the playlist's records are made of
// both, the dialog's list box rows hold names.
#pragma once

namespace talvero {

constexpr int kPathBytes = 1024;
constexpr int kNameBytes = 256;

}  // namespace talvero
