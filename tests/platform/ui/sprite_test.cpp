/*
 * Checks how a JSON registry entry becomes a Sprite and how a bad entry is refused. The first test
 * goes through the asset kind table, the second calls LoadSprite directly. In both, messages
 * arrive through a callback that collects them, and a refused entry gives a null result plus at
 * least one message.
 */
#include "platform/ui/sprite.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/assets.hpp"

namespace engine {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

TEST(SpriteAsset, TheSpriteKindReadsARegistryEntry) {
    const AssetKind* kind = AssetKinds::Instance().Find("sprite");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->type, std::type_index(typeid(Sprite)));
    std::vector<std::string> errors;
    const json entry = {{"name", "Coin"},   {"kind", "sprite"},     {"texture", "ui/coin.png"},
                        {"size", {64, 48}}, {"color", {1, 0.5, 0}}, {"pixelsPerUnit", 32}};
    auto data = kind->load(entry, [&](std::string e) { errors.push_back(e); });
    ASSERT_TRUE(data) << (errors.empty() ? "" : errors[0]);
    // The cast is not checked at run time; it holds because the kind's type was compared with
    // Sprite above.
    const auto* sprite = static_cast<const Sprite*>(data.get());
    EXPECT_EQ(sprite->name, "Coin");
    EXPECT_EQ(sprite->texture, "ui/coin.png");
    EXPECT_EQ(sprite->size, glm::vec2(64, 48));
    // The entry gives three colour channels, and the missing alpha becomes 1.
    EXPECT_EQ(sprite->color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(sprite->pixelsPerUnit, 32);
}

TEST(SpriteAsset, BadEntriesNameTheSpriteAndTheField) {
    struct Case {
        json entry;
        const char* error;
    };
    // From the "texture" case on, the size is valid, so the field under test is the only fault. A
    // zero side, a channel above 1 and a negative pixelsPerUnit are refused, and so is a misspelt
    // field name.
    const Case cases[] = {
        {json::array(), "not an object"},
        {{{"name", "A"}}, "\"size\" is missing"},
        {{{"name", "A"}, {"size", {64}}}, "\"size\" must be"},
        {{{"name", "A"}, {"size", {64, 0}}}, "\"size\" must be"},
        {{{"name", "A"}, {"size", {64, 64}}, {"texture", 3}}, "\"texture\" must be a string"},
        {{{"name", "A"}, {"size", {64, 64}}, {"color", {2, 0, 0}}}, "\"color\" must be"},
        {{{"name", "A"}, {"size", {64, 64}}, {"color", "red"}}, "\"color\" must be"},
        {{{"name", "A"}, {"size", {64, 64}}, {"pixelsPerUnit", -1}}, "\"pixelsPerUnit\""},
        {{{"name", "A"}, {"size", {64, 64}}, {"colour", {1, 1, 1}}}, "unknown field \"colour\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(LoadSprite(c.entry, [&](std::string e) { errors.push_back(e); }), nullptr)
            << c.entry.dump();
        ASSERT_FALSE(errors.empty()) << c.entry.dump();
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        // The array case has no name to quote, so its message is exempt from this check.
        if (c.entry.is_object()) {
            EXPECT_THAT(errors[0], HasSubstr("sprite 'A'"));
        }
    }
}

}  // namespace
}  // namespace engine
