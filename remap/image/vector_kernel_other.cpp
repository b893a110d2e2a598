#include "vector_kernel.h"

namespace ravelpin {

// Processors other than x86-64 gather byte by byte.
TileKernel VectorKernel()
{
    return nullptr;
}

} // namespace ravelpin
