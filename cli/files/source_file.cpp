#include "source_file.h"

#include "remap/exception.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ravelpin::cli {

std::string ReadSmallFile(SourceFile& file, size_t limit, const std::string& kind)
{
    constexpr size_t kPiece = size_t{64} << 10;
    // One byte past the limit tells a file of exactly limit bytes from a
    // longer one. A file's own size spares growing the text as it is read.
    std::string text;
    text.reserve(std::min(limit, static_cast<size_t>(file.Size())) + 1);
    while (true) {
        const size_t had = text.size();
        const size_t room = text.capacity() - had;
        const size_t wanted = std::min({kPiece, limit + 1 - had, room > 0 ? room : kPiece});
        text.resize(had + wanted);
        const size_t got =
            file.Read(std::span(reinterpret_cast<uint8_t*>(text.data() + had), wanted));
        text.resize(had + got);
        if (text.size() > limit)
            throw InputRefusal("plus de " + std::to_string(limit) + " octets : ce n'est pas " +
                               kind);
        if (got < wanted)
            return text;
    }
}

} // namespace ravelpin::cli
