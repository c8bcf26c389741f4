#pragma once
// Content errors: what is wrong in a content file and where. Loading and checking collect every
// error they find (up to a limit) instead of stopping at the first, so a designer sees them all.
// An error names the file, the place in it (a JSON pointer such as
// "/objects/0/components/1/fields/speed", or "line 3, column 7" for malformed JSON), the object
// path, the component type and the field, each when it applies. Plain values, owned by whoever
// holds the list.
#include <cstddef>
#include <string>
#include <vector>

namespace engine::content {

struct ContentError {
    std::string file;       // as the loader was given it: "content/scenes/MainScene.json"
    std::string place;      // JSON pointer or line and column
    std::string object;     // "/Canvas/Win"
    std::string component;  // "Button"
    std::string field;      // "onClick[0].method"
    std::string message;

    // One line: file:place: object /Canvas/Win, component Button, field onClick: message
    std::string ToString() const;
};

class ErrorList {
  public:
    static constexpr size_t kDefaultLimit = 1000;
    explicit ErrorList(size_t limit = kDefaultLimit) : limit_(limit) {}

    // Past the limit one last error says so and the rest are dropped.
    void Add(ContentError error);
    void Append(const std::vector<ContentError>& errors);

    bool Empty() const { return errors_.empty(); }
    size_t Count() const { return errors_.size(); }
    bool Full() const { return errors_.size() > limit_; }
    const std::vector<ContentError>& All() const { return errors_; }
    std::vector<ContentError> Take() { return std::move(errors_); }

  private:
    std::vector<ContentError> errors_;
    size_t limit_;
};

// The errors, one line each.
std::string FormatErrors(const std::vector<ContentError>& errors);

}  // namespace engine::content
