#pragma once
// Helpers shared by the animation tests: assets read from JSON text (through the real loaders)
// and a component whose described methods record the calls that events make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"

namespace anim_test {

// Loads an asset with `load` from JSON text; the test fails if the loader reports anything.
template <class T, class Load>
engine::Asset<T> Parse(Load load, const std::string& name, const char* json) {
    std::vector<std::string> errors;
    auto data = load(nlohmann::json::parse(json), [&](std::string e) { errors.push_back(e); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(data);
    return engine::Asset<T>(name, std::shared_ptr<const T>(data));
}

// The errors a loader reports for JSON text.
template <class Load>
std::vector<std::string> Errors(Load load, const char* json) {
    std::vector<std::string> errors;
    auto data = load(nlohmann::json::parse(json), [&](std::string e) { errors.push_back(e); });
    if (errors.empty()) {
        EXPECT_TRUE(data);
    }
    return errors;
}

struct AnimEventProbe : engine::Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    BOOST_DESCRIBE_CLASS(AnimEventProbe, (), (Ping, Hit, Say), (), ())
};

}  // namespace anim_test
