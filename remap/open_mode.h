#pragma once

namespace ravelpin {

// Whether opening a path may go through a symbolic link.
enum class Links { Follow, Refuse };

} // namespace ravelpin
