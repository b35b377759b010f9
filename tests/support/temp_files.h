// Temporary files and folders for tests, removed when the test's object goes.
#pragma once

#include <string>
#include <vector>

namespace talvero::testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a file in the folder and returns its full path.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

  private:
    std::string path_;
};

}  // namespace talvero::testing
