// The events the page hands the browser host, by the names the page's script gives them:
//   "keydown"  a key went down (its place name, the typed character, repeat, Alt)
//   "keyup"    a key went up
//   "blur"     the page lost the keyboard
//   "layout"   the page's size, visibility or full-screen state changed
//   "padbutton" a button of a game pad went down (the pad's and the button's number)
// The host's side owns the list: the page only names what happened.
#pragma once
#include <string_view>

namespace hosts::web {

enum class PageEvent { KeyDown, KeyUp, FocusLost, Layout, PadButton, Other };

inline PageEvent PageEventNamed(std::string_view name) {
  if (name == "keydown") return PageEvent::KeyDown;
  if (name == "keyup") return PageEvent::KeyUp;
  if (name == "blur") return PageEvent::FocusLost;
  if (name == "layout") return PageEvent::Layout;
  if (name == "padbutton") return PageEvent::PadButton;
  return PageEvent::Other;
}

}  // namespace hosts::web
