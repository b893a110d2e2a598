#include "exception.h"

namespace ravelpin {

std::string IoMessageText(int32_t code)
{
    switch (code) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    case 5: return "Accès au fichier refusé";
    case 100: return "Lecture au-delà de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie numérique incorrecte";
    default: return "Erreur E/S " + std::to_string(code);
    }
}

EInOutError::EInOutError(int32_t code, std::string reason, std::string diagnostic)
    : Exception(IoMessageText(code)), code_(code), reason_(std::move(reason)),
      diagnostic_(std::move(diagnostic))
{
}

} // namespace ravelpin
