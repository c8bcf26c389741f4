#pragma once
// LevelButtons: the button task sequencer of a level (one per level data object). Stand-in:
// only the entry point that GameManager calls; the task list and its flow come with the task
// sequencer. `onButtonCalls` counts the calls until then.
//
// Lifecycle: a component owned by its scene object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class LevelButtons : public engine::Component {
  public:
    // Shows the task button of the current task.
    void OnButton();

    int onButtonCalls = 0;  // not authored

    BOOST_DESCRIBE_CLASS(LevelButtons, (), (OnButton), (), ())
};

}  // namespace game
