#pragma once
// Names of the special keys and of the game-pad buttons that give events.
#include <map>
#include <string>

namespace lorrik::dorvat {

// GLFW key code to name, for the keys GLFW gives no printable name.
const std::map<int, std::string>& KeyToName();
// GLFW gamepad button index to name; unnamed buttons give no events.
const std::map<int, std::string>& GpButtons();

}  // namespace lorrik::dorvat
