/*
 * Keeps the library name in a function-local static, which is built from the default on first use,
 * whichever function comes first.
 */
#include "progress/ProfileConfig.h"

namespace progress {

namespace {
std::string& configuredLibraryName() {
    static std::string name(ProfileConfig::DEFAULT_LIBRARY_NAME);
    return name;
}
}  // namespace

const std::string& ProfileConfig::libraryName() {
    return configuredLibraryName();
}

void ProfileConfig::setLibraryName(std::string name) {
    configuredLibraryName() = std::move(name);
}

}  // namespace progress
