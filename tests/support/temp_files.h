// Scratch folders for tests and fuzz targets: a fresh folder of its own, removed with everything
// in it when the object goes, and the files in it.
#pragma once

#include <string>
#include <vector>

namespace talvero::testing {

class TempFolder {
  public:
    // Under the system's temporary folder, or under parent.
    TempFolder();
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    // The folder as the program cuts a folder part from a path: ending with a separator.
    std::string FolderPart() const { return path_ + "/"; }

    // Writes a file in the folder and returns its full path.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string WriteText(const std::string& name, const std::string& text = "") const;
    void AddFolder(const std::string& name) const;

  private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// Reads at most 16 MiB, so that a file replaced by a device by mistake cannot run away.
std::string ReadBytes(const std::string& path);

// Makes the folder the current one for the object's lifetime, then goes back to where it was.
class EnteredFolder {
  public:
    explicit EnteredFolder(const std::string& folder);
    ~EnteredFolder();
    EnteredFolder(const EnteredFolder&) = delete;
    EnteredFolder& operator=(const EnteredFolder&) = delete;

  private:
    std::string previous_;
};

}  // namespace talvero::testing
