/*
 * Compares paths by the identity of what they name.
 */
#include "file_system.h"

namespace ravelpin {

bool SameFile(const std::string& first, const std::string& second)
{
    const auto a = IdentityOf(first);
    // Without testing a first, two missing files would compare equal.
    return a && a == IdentityOf(second);
}

} // namespace ravelpin
