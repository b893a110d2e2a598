#pragma once

namespace ravelpin {

// The checks that refuse a run's file names, in the words the window uses;
// the command line says the same.
inline constexpr const char* kSourceMissingText = "Le fichier source n'existe pas";
inline constexpr const char* kNoDestinationText =
    "Vous n'avez pas indiqué de fichier de destination";
inline constexpr const char* kSameFileText =
    "Le fichier de destination est identique au fichier source";

} // namespace ravelpin
