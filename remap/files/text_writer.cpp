/*
 * Hands the buffered bytes to WriteAll as one block.
 */
#include "text_writer.h"

#include "file_io.h"

namespace ravelpin {

void TextWriter::WriteBlock()
{
    const size_t size = used_;
    // Reset first because WriteAll may throw, and Write must then find room in the buffer.
    used_ = 0;
    WriteAll(file_, std::span(buffer_.data(), size), path_);
}

} // namespace ravelpin
