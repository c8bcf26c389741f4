/*
 * Formats errors for output and caps how many a list keeps, with Append passing through Add so
 * that the same limit holds for merged lists.
 */
#include "platform/content/content_error.hpp"

namespace engine::content {

// Empty parts are left out with their separators: file a.json, object /Canvas and field speed give
// "a.json: object /Canvas, field speed: " and then the message.
std::string ContentError::ToString() const {
    std::string out = file.empty() ? std::string("<content>") : file;
    if (!place.empty()) out += ":" + place;
    out += ": ";
    std::string context;
    auto add = [&](const char* what, const std::string& value) {
        if (value.empty()) return;
        if (!context.empty()) context += ", ";
        context += what;
        context += value;
    };
    add("object ", object);
    add("component ", component);
    add("field ", field);
    if (!context.empty()) out += context + ": ";
    return out + message;
}

void ErrorList::Add(ContentError error) {
    if (errors_.size() > limit_) return;
    // With a limit of 2 the third error is replaced by this notice, so Count() can reach 3; later
    // ones are dropped.
    if (errors_.size() == limit_) {
        ContentError last;
        last.file = error.file;
        last.message = "too many errors; the rest are not reported";
        errors_.push_back(std::move(last));
        return;
    }
    errors_.push_back(std::move(error));
}

void ErrorList::Append(const std::vector<ContentError>& errors) {
    for (const auto& e : errors)
        Add(e);
}

std::string FormatErrors(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors)
        out += e.ToString() + "\n";
    return out;
}

}  // namespace engine::content
