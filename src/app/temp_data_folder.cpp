/*
 * Creates a uniquely named directory through mkdtemp and deletes it with its contents at
 * destruction; the constructor fills either path_ or error_.
 */
#include "app/temp_data_folder.hpp"

#include <stdlib.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hg {

TempDataFolder::TempDataFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder (" + ec.message() + ")";
        return;
    }
    // Stays unmodified for the error text, since mkdtemp writes into its argument.
    const std::string wanted = (base / "houseguard-run-XXXXXX").string();
    std::string pattern = wanted;  // mkdtemp fills in the X's
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else
        error_ = wanted + ": " + std::strerror(errno);
}

TempDataFolder::~TempDataFolder() {
    std::error_code ec;
    // With the error_code overload, a failed removal is ignored instead of throwing out of the
    // destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace hg
