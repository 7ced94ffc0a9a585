/*
 * Two lookup tables from GLFW codes to names, one for keyboard keys and one for gamepad buttons.
 * Each is returned by const reference to a function-local static that is initialised on the first
 * call and shared by every later one.
 */
#include "lorrik/dorvat/keys.h"

#include <GLFW/glfw3.h>

namespace lorrik::dorvat {

const std::map<int, std::string>& KeyToName() {
  // The lambda builds the map once; C++ initialises the static exactly once even if several
  // threads make the first call together.
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> t = {
        {GLFW_KEY_UNKNOWN, "Unknown"},
        {GLFW_KEY_WORLD_1, "World1"},
        {GLFW_KEY_WORLD_2, "World2"},
        {GLFW_KEY_ESCAPE, "Escape"},
        {GLFW_KEY_ENTER, "Enter"},
        {GLFW_KEY_TAB, "Tab"},
        {GLFW_KEY_BACKSPACE, "Backspace"},
        {GLFW_KEY_INSERT, "Insert"},
        {GLFW_KEY_DELETE, "Delete"},
        {GLFW_KEY_RIGHT, "Right"},
        {GLFW_KEY_LEFT, "Left"},
        {GLFW_KEY_DOWN, "Down"},
        {GLFW_KEY_UP, "Up"},
        {GLFW_KEY_PAGE_UP, "PageUp"},
        {GLFW_KEY_PAGE_DOWN, "PageDown"},
        {GLFW_KEY_HOME, "Home"},
        {GLFW_KEY_END, "End"},
        {GLFW_KEY_CAPS_LOCK, "CapsLock"},
        {GLFW_KEY_SCROLL_LOCK, "ScrollLock"},
        {GLFW_KEY_NUM_LOCK, "NumLock"},
        {GLFW_KEY_PRINT_SCREEN, "PrintScreen"},
        {GLFW_KEY_PAUSE, "Pause"},
        {GLFW_KEY_KP_DECIMAL, "KPDecimal"},
        {GLFW_KEY_KP_DIVIDE, "KPDivide"},
        {GLFW_KEY_KP_MULTIPLY, "KPMultiply"},
        {GLFW_KEY_KP_SUBTRACT, "KPSubtract"},
        {GLFW_KEY_KP_ADD, "KPAdd"},
        {GLFW_KEY_KP_ENTER, "KPEnter"},
        {GLFW_KEY_KP_EQUAL, "KPEqual"},
        {GLFW_KEY_LEFT_SHIFT, "LeftShift"},
        {GLFW_KEY_LEFT_CONTROL, "LeftControl"},
        {GLFW_KEY_LEFT_ALT, "LeftAlt"},
        {GLFW_KEY_LEFT_SUPER, "LeftSuper"},
        {GLFW_KEY_RIGHT_SHIFT, "RightShift"},
        {GLFW_KEY_RIGHT_CONTROL, "RightControl"},
        {GLFW_KEY_RIGHT_ALT, "RightAlt"},
        {GLFW_KEY_RIGHT_SUPER, "RightSuper"},
        {GLFW_KEY_MENU, "Menu"},
    };
    // F1 to F25 and KP0 to KP9 are filled by offset, which relies on GLFW's consecutive codes for
    // those ranges; for example i = 11 gives GLFW_KEY_F12, named F12.
    for (int i = 0; i < 25; i++) t[GLFW_KEY_F1 + i] = "F" + std::to_string(i + 1);
    for (int i = 0; i < 10; i++) t[GLFW_KEY_KP_0 + i] = "KP" + std::to_string(i);
    return t;
  }();
  return table;
}

const std::map<int, std::string>& GpButtons() {
  // Only these ten buttons are listed, so the shoulder, thumb and guide buttons have no name.
  static const std::map<int, std::string> table = {
      {GLFW_GAMEPAD_BUTTON_A, "A"},
      {GLFW_GAMEPAD_BUTTON_B, "B"},
      {GLFW_GAMEPAD_BUTTON_X, "X"},
      {GLFW_GAMEPAD_BUTTON_Y, "Y"},
      {GLFW_GAMEPAD_BUTTON_BACK, "Back"},
      {GLFW_GAMEPAD_BUTTON_START, "Start"},
      {GLFW_GAMEPAD_BUTTON_DPAD_UP, "Up"},
      {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, "Right"},
      {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, "Down"},
      {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, "Left"},
  };
  return table;
}

}  // namespace lorrik::dorvat
