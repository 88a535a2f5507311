// The command line: the input is split into arguments at NUL bytes and parsed; nothing is run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"whip"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    if (args.size() > 64) return 0;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // --help and the reasons for bad arguments print; they go nowhere.
    static FILE* quiet = [] {
        FILE* f = std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        return f;
    }();
    (void)quiet;
    App::AppOptions options;
    App::ParseOptions(static_cast<int>(args.size()), argv.data(), options);
    return 0;
}
