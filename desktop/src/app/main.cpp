#include "app/version.hpp"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version" || arg == "-V") {
            std::printf("%s\n", desktop::version_line().c_str());
            return 0;
        }
    }
    std::printf("%s\n", desktop::version_line().c_str());
    return 0;
}
