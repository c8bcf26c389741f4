#pragma once
// The content tests' fixture: a test world with the test clips and a "Red" material, and a
// scratch folder for files that include each other.
#include <filesystem>
#include <string>

#include "content_test_types.hpp"
#include "platform/content/content_error.hpp"
#include "support/world_fixture.hpp"

namespace content_test {

// A fresh folder under the system's temporary folder, removed with its files at the end.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }
    // Writes `text` to `relative` (folders made as needed) and returns the full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

class ContentTest : public testing_support::WorldTest {
  protected:
    ContentTest();
};

// True when some error has every non-empty expected part (message as a substring).
bool HasError(const std::vector<engine::content::ContentError>& errors, const std::string& message,
              const std::string& place = {}, const std::string& object = {},
              const std::string& component = {}, const std::string& field = {});

}  // namespace content_test
