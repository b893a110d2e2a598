/*
 * Checks the French wording that reports I/O errors. A code goes into EInOutError and its message
 * comes out; TopLevelErrorText then ends a message with a full stop where it needs one. Both tests
 * walk a table of rows.
 */
#include "remap/error_report.h"
#include "remap/exception.h"

#include <gtest/gtest.h>

namespace ravelpin {
namespace {

TEST(EInOutError, CarriesTheMessageTableText)
{
    // The last three rows show the fallback: a code without a sentence of its own gives "Erreur
    // E/S " and its number.
    const std::vector<std::pair<int32_t, std::string>> rows{
        {2, "Fichier introuvable"},
        {3, "Nom de fichier incorrect"},
        {4, "Trop de fichiers ouverts"},
        {5, "Accès au fichier refusé"},
        {100, "Lecture au-delà de la fin de fichier"},
        {101, "Disque plein"},
        {106, "Saisie numérique incorrecte"},
        {32, "Erreur E/S 32"},
        {112, "Erreur E/S 112"},
        {1921, "Erreur E/S 1921"},
    };
    for (const auto& [code, text] : rows) {
        const EInOutError error(code, "raison", "diag");
        EXPECT_EQ(error.Code(), code);
        EXPECT_EQ(error.Message(), text);
    }
}

TEST(TopLevelErrorText, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    // The last byte decides: '/' (0x2F) and ':' (0x3A) lie above '.' (0x2E) and get a stop, '-'
    // (0x2D) does not. The final byte of "refusé" is above 0x7F, so the comparison has to be
    // unsigned.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"Accès au fichier refusé", "Accès au fichier refusé."},
        {"Erreur E/S 112", "Erreur E/S 112."},
        {"Fin.", "Fin."},
        {"(x)", "(x)"},
        {"Oui!", "Oui!"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a ", "a "},
        {"a/", "a/."},
        {"a:", "a:."},
        {"", ""},
    };
    for (const auto& [message, shown] : rows)
        EXPECT_EQ(TopLevelErrorText(message), shown) << '"' << message << '"';
}

} // namespace
} // namespace ravelpin
