// Starts a program on the X display and reports, in microseconds from just
// before its start, when its first top-level window was mapped and when
// that window was first painted whole, then its peak memory in KiB, and
// ends it:
//   first_frame PROGRAM [ARGUMENTS...]   ->   "mapped painted peak"
// The painting is read from the X server itself (the Damage extension: what
// the program drew into its window), so it counts what a user waits for,
// the window manager's part included, and nothing this watcher does slows
// the program down: it only waits on the server's events.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The pixels of one window that its program has drawn so far.
struct Window {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<bool> drawn;
    size_t count = 0;
    bool ours = false; // made by the program started, not the window manager
};

// A window's size, forgetting what was drawn when it changes.
void Resize(Window& window, uint16_t width, uint16_t height)
{
    if (window.width == width && window.height == height)
        return;
    window.width = width;
    window.height = height;
    window.drawn.assign(size_t{width} * height, false);
    window.count = 0;
}

long Micros(Clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count());
}

long PeakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

uint32_t Atom(xcb_connection_t* x, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::string(name).size()), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// The process that says it owns window, or 0.
uint32_t WindowPid(xcb_connection_t* x, xcb_window_t window, uint32_t pidAtom)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENTS...]\n");
        return 64;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 69;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_frame: the X server has no Damage extension\n");
        return 69;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const uint32_t pidAtom = Atom(x, "_NET_WM_PID");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s\n", argv[1]);
        return 69;
    }
    std::map<xcb_window_t, Window> windows;
    std::map<uint32_t, xcb_window_t> damaged; // damage object -> window
    long mapped = -1;
    long painted = -1;
    while (painted < 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x),
                                                                        &std::free);
        if (!event) {
            std::fprintf(stderr, "first_frame: lost the X display\n");
            return 69;
        }
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            const uint32_t object = xcb_generate_id(x);
            xcb_damage_create(x, object, created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            damaged[object] = created->window;
            const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(x, created->window, XCB_CW_EVENT_MASK, &events);
            Resize(windows[created->window], created->width, created->height);
            xcb_flush(x);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
            auto found = windows.find(configured->window);
            if (found != windows.end())
                Resize(found->second, configured->width, configured->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            auto found = windows.find(map->window);
            if (found != windows.end() && WindowPid(x, map->window, pidAtom) == uint32_t(pid)) {
                found->second.ours = true;
                if (mapped < 0)
                    mapped = Micros(start);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            auto object = damaged.find(notify->damage);
            if (object == damaged.end())
                continue;
            Window& window = windows[object->second];
            if (!window.ours)
                continue;
            const xcb_rectangle_t& area = notify->area;
            for (int row = area.y; row < area.y + area.height && row < window.height; ++row)
                for (int column = area.x; column < area.x + area.width && column < window.width;
                     ++column) {
                    auto pixel = window.drawn[size_t(row) * window.width + size_t(column)];
                    if (!pixel) {
                        pixel = true;
                        ++window.count;
                    }
                }
            if (window.count == window.drawn.size())
                painted = Micros(start);
        }
    }
    const long peak = PeakKiB(pid);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    std::printf("%ld %ld %ld\n", mapped, painted, peak);
    return 0;
}
