#pragma once

#include "cli/cli_errors.h"

#include "remap/exception.h"

#include <string>

namespace ravelpin::cli {

// "« /dev/full » : plus de place sur le périphérique (Erreur E/S 112)".
FileFailure NamedFileFailure(const std::string& name, const EInOutError& error);

// Runs a file operation, turning its EInOutError into a FileFailure that
// names the file.
template <class Operation> auto Naming(const std::string& name, Operation&& operation)
{
    try {
        return operation();
    } catch (const EInOutError& error) {
        throw NamedFileFailure(name, error);
    }
}

} // namespace ravelpin::cli
