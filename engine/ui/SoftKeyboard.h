#pragma once
#include <functional>

namespace Engine {

// The phone's on-screen keyboard, shown while an input field is being edited. On a desktop only text input
// is switched on. Main thread only.
class SoftKeyboard {
public:
    static void Open();
    static void Close();
    static bool isOpen();
    // What opening and closing do; by default SDL's text input when a window is up, nothing otherwise.
    // nullptr puts the default back.
    static void SetHandler(std::function<void(bool open)> handler);
};

}  // namespace Engine
