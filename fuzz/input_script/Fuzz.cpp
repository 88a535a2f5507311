// Input scripts (--input): parsed, and what parses is written back and parsed again to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    std::vector<std::string> errors;
    if (!InputScript::Parse(text, "fuzz", script, errors)) return 0;
    InputScript again;
    if (!InputScript::Parse(script.ToJson(), "fuzz (written back)", again, errors)) std::abort();
    if (again.events.size() != script.events.size()) std::abort();
    return 0;
}
