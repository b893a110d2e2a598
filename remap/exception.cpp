/*
 * Gives failures their French texts and kinds. An EInOutError takes its message from its code, and
 * the two functions on exception_ptr rethrow the failure to sort it by type.
 */
#include "exception.h"

#include <new>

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
    // A code without a row still shows its number: 32 gives "Erreur E/S 32".
    default: return "Erreur E/S " + std::to_string(code);
    }
}

EInOutError::EInOutError(int32_t code, std::string reason, std::string diagnostic)
    : Exception(IoMessageText(code)), code_(code), reason_(std::move(reason)),
      diagnostic_(std::move(diagnostic))
{
}

EInOutError NotAFileError(const std::string& path)
{
    return EInOutError(5, "ce n'est pas un fichier", "open(" + path + "): not a file");
}

// The pointer must hold an exception, since rethrowing a null one is undefined. No exception type
// leaves the handlers unsorted: the last one takes whatever the first two do not.
std::string FailureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& known) {
        return known.Message();
    } catch (const std::bad_alloc&) {
        return "Mémoire insuffisante";
    } catch (...) {
        return "Erreur interne du programme";
    }
}

// An InputRefusal has no name of its own here and falls to the last handler, as "Exception".
std::string FailureKind(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EInOutError&) {
        return "EInOutError";
    } catch (const std::bad_alloc&) {
        return "EOutOfMemory";
    } catch (...) {
        return "Exception";
    }
}

} // namespace ravelpin
