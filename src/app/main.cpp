/*
 * Parses the options before looking for the assets, so help and option errors exit without needing
 * an asset folder.
 */
#include <cstdio>
#include <cstdlib>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/window_app.hpp"
#include "platform/asset_folder.hpp"

int main(int argc, char** argv) {
    hg::markProgramStart();
    hg::Options options;
    if (auto code = hg::parseOptions(argc, argv, options)) return *code;
    if (!hg::locateAssetFolder()) return 1;
    return hg::runGame(options);
}
