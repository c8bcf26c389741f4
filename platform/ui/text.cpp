#include "platform/ui/text.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

}  // namespace engine
