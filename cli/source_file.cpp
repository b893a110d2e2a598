#include "source_file.h"

#include "remap/exception.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ravelpin::cli {

std::string ReadSmallFile(SourceFile& file, size_t limit, const std::string& kind)
{
    std::string text;
    std::vector<uint8_t> piece(size_t{64} << 10);
    while (true) {
        // One byte past the limit tells a file of exactly limit bytes from
        // a longer one.
        const size_t wanted = std::min(piece.size(), limit + 1 - text.size());
        const size_t got = file.Read(std::span(piece.data(), wanted));
        text.append(reinterpret_cast<const char*>(piece.data()), got);
        if (text.size() > limit)
            throw InputRefusal("plus de " + std::to_string(limit) + " octets : ce n'est pas " +
                               kind);
        if (got < wanted)
            return text;
    }
}

} // namespace ravelpin::cli
