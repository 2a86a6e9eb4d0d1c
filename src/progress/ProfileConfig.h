#pragma once
// Configuration of the profile's file format, set by the game's content at start-up.

#include <string>
#include <string_view>

namespace progress {

class ProfileConfig {
  public:
    // The class library the files name for the game's classes (readers ignore it).
    static constexpr std::string_view DEFAULT_LIBRARY_NAME =
        "Zerathon, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static const std::string& libraryName();
    static void setLibraryName(std::string name);
};

}  // namespace progress
