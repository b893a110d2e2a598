/*
 * Compares the last byte as unsigned, so a message ending in a UTF-8 accented letter gets its full
 * stop too, while one ending in "!" does not.
 */
#include "error_report.h"

namespace ravelpin {

std::string TopLevelErrorText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace ravelpin
