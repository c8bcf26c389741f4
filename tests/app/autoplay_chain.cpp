// Small stand-ins for the scene chain's loaders and selection screen, which the autoplay tests'
// chain content (autoplay_content/chain) is built from: a timed loader for the splash and the
// loading scene, a button target that loads a scene, and a selection screen whose mode buttons
// open a level list and whose level buttons start a level the way the game's selection does
// (the chosen mode and level in the store, then "Loading").
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/flow/player_data.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace autoplay_test {

class ChainLoader : public engine::Component {
  public:
    std::string sceneToLoad;
    float delay = 1.0f;

    void OnStart() override {
        Invoke("Load", delay, [this] { GetWorld().Scenes().LoadScene(sceneToLoad); });
    }

    BOOST_DESCRIBE_CLASS(ChainLoader, (), (sceneToLoad, delay), (), ())
};
ENGINE_REGISTER_COMPONENT(ChainLoader);

class ChainLink : public engine::Component {
  public:
    void Go(const std::string& scene) { GetWorld().Scenes().LoadScene(scene); }

    BOOST_DESCRIBE_CLASS(ChainLink, (), (Go), (), ())
};
ENGINE_REGISTER_COMPONENT(ChainLink);

class ChainSelector : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> modesPanel;
    std::vector<engine::Ref<engine::SceneObject>> levelPanels;  // one per mode

    void ShowMode(int mode) {
        mode_ = mode;
        if (modesPanel) modesPanel->SetActive(false);
        if (mode >= 0 && mode < static_cast<int>(levelPanels.size()) && levelPanels[mode])
            levelPanels[mode]->SetActive(true);
    }
    void StartLevel(int level) {
        GetWorld().Prefs().SetInt(game::keys::SelectedMode, mode_);
        GetWorld().Prefs().SetInt(game::keys::SelectedLevels, level);
        GetWorld().Scenes().LoadScene("Loading");
    }

    BOOST_DESCRIBE_CLASS(ChainSelector, (), (modesPanel, levelPanels, ShowMode, StartLevel), (), ())

  private:
    int mode_ = 0;
};
ENGINE_REGISTER_COMPONENT(ChainSelector);

}  // namespace autoplay_test
