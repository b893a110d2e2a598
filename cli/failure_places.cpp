/*
 * Joins the caller's name for a file to the error's reason.
 */
#include "failure_places.h"

namespace ravelpin::cli {

FileFailure NamedFileFailure(const std::string& name, const EInOutError& error)
{
    return FileFailure(name + ": " + error.Reason());
}

} // namespace ravelpin::cli
