#include <cstdio>
#include <cstdlib>

#include "app/game_app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    hg::Options options;
    if (auto code = hg::parseOptions(argc, argv, options)) return *code;
    return hg::runGame(options);
}
