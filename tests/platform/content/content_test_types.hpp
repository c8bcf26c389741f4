#pragma once
// Component types for the content tests: one with a field of every kind, a target for
// references and event calls, a lifecycle recorder and a test-only asset kind.
#include <map>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/event.hpp"
#include "platform/core/scene_object.hpp"

namespace content_test {

enum class Mood { Calm, Happy, Angry };
BOOST_DESCRIBE_ENUM(Mood, Calm, Happy, Angry)

// The test-only asset kind "testClip".
struct TestClip {
    std::string name;
    float length = 1.0f;
};
BOOST_DESCRIBE_STRUCT(TestClip, (), (name, length))

struct ZooTarget : engine::Component {
    int hits = 0;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastText;
    engine::SceneObject* lastObject = nullptr;

    void Hit() { ++hits; }
    void Count(int n) { lastInt = n; }
    void Scale(float f) { lastFloat = f; }
    void Flag(bool b) { lastBool = b; }
    void Say(const std::string& s) { lastText = s; }
    void Pick(engine::SceneObject* o) { lastObject = o; }
    BOOST_DESCRIBE_CLASS(ZooTarget, (), (hits, Hit, Count, Scale, Flag, Say, Pick), (), ())
};

struct Waypoint {
    std::string label;
    glm::vec3 at{0.0f};
    float wait = 0.5f;
    engine::Ref<engine::SceneObject> marker;
    std::vector<int> codes;
};
BOOST_DESCRIBE_STRUCT(Waypoint, (), (label, at, wait, marker, codes))

struct Leg {
    Waypoint from;
    Waypoint to{"end", glm::vec3(0, 0, 5), 2.0f, {}, {}};
};
BOOST_DESCRIBE_STRUCT(Leg, (), (from, to))

struct FieldZoo : engine::Component {
    bool flag = false;
    int count = 3;
    int8_t small = 0;
    uint16_t word = 0;
    int64_t big = 0;
    float speed = 1.5f;
    double precise = 0.0;
    std::string label = "zoo";
    glm::vec2 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    Waypoint home;
    Leg leg;
    std::vector<Waypoint> route;
    std::vector<float> weights;
    std::vector<bool> switches;
    std::vector<std::string> names;
    std::vector<Mood> moods;
    std::vector<std::vector<int>> grid;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<ZooTarget> target;
    std::vector<engine::Ref<ZooTarget>> targets;
    engine::Asset<TestClip> clip;
    engine::Asset<engine::Material> look;
    engine::Event onUse;
    std::map<int, int> notAuthorable;  // a type content cannot set

    BOOST_DESCRIBE_CLASS(FieldZoo, (),
                         (flag, count, small, word, big, speed, precise, label, size, offset, tint,
                          turn, mood, home, leg, route, weights, switches, names, moods, grid,
                          other, target, targets, clip, look, onUse, notAuthorable),
                         (), ())
};

// A described base with a described subclass: inherited fields are read and written.
struct ZooBase : engine::Component {
    int baseValue = 1;
    BOOST_DESCRIBE_CLASS(ZooBase, (), (baseValue), (), ())
};
struct ZooDerived : ZooBase {
    int ownValue = 2;
    BOOST_DESCRIBE_CLASS(ZooDerived, (ZooBase), (ownValue), (), ())
};

// Records its hooks into a shared list, as "name:hook".
struct ZooLifeLog : engine::Component {
    static std::vector<std::string>& Events();
    std::string id = "?";
    void OnCreate() override { Events().push_back(id + ":create"); }
    void OnEnable() override { Events().push_back(id + ":enable"); }
    void OnStart() override { Events().push_back(id + ":start"); }
    BOOST_DESCRIBE_CLASS(ZooLifeLog, (), (id), (), ())
};

// A component with an internal and an external reference, for template clones.
struct ZooSpinner : engine::Component {
    engine::Ref<engine::SceneObject> blade;
    engine::Ref<ZooTarget> counter;
    BOOST_DESCRIBE_CLASS(ZooSpinner, (), (blade, counter), (), ())
};

// Adds the test clips "Walk" (2 s) and "Run" (1 s) to a world's assets.
void AddTestClips(engine::World& world);

}  // namespace content_test
