#include "platform/files.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hg {

std::string assetFolder() {
    const char* env = std::getenv("HOUSEGUARD_ASSETS");
    if (env && *env) return env;
#ifdef HG_ASSET_DIR
    return HG_ASSET_DIR;
#else
    return "assets";
#endif
}

std::string assetPath(const std::string& relative) { return assetFolder() + "/" + relative; }

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace hg
