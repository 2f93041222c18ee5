// See WindowSystem.h.
#include "platform/WindowSystem.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace tavolim {

namespace {

bool isWaylandPlatform(std::string_view name)
{
    return name == "wayland" || name.starts_with("wayland-");
}

std::vector<std::string_view> splitList(std::string_view list)
{
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view name = list.substr(0, end);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return names;
}

// libwayland's own way of reporting, put back after the probe.
void waylandLogToStderr(const char *format, va_list args)
{
    std::vfprintf(stderr, format, args);
}

void waylandLogNothing(const char *, va_list) {}

bool connectsToWayland()
{
    // A compositor that started the program may have handed it an open
    // connection (WAYLAND_SOCKET). That is Qt's to take: connecting here
    // would use it up.
    if (const char *socket = std::getenv("WAYLAND_SOCKET"); socket && *socket)
        return true;
    // Not reaching a compositor is an answer here, not an error to print.
    wl_log_set_handler_client(waylandLogNothing);
    wl_display *display = wl_display_connect(nullptr);
    wl_log_set_handler_client(waylandLogToStderr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

bool hasWaylandPlugin()
{
    const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
    return QFileInfo::exists(platforms + "libqwayland-generic.so");
}

bool connectsToX()
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
}

} // namespace

PlatformChoice ChoosePlatform(std::string_view qtTold, const DesktopSession &session,
                              const DesktopProbe &probe)
{
    auto wayland = [&] { return probe.waylandAnswers() && probe.waylandPlugin(); };
    if (!qtTold.empty()) {
        // Qt's own choice: only the platforms that need a server are checked,
        // in Qt's order, up to the first that can be had.
        for (std::string_view name : splitList(qtTold)) {
            const bool reached = name == "xcb"             ? probe.xAnswers()
                                 : isWaylandPlatform(name) ? wayland()
                                                           : true;
            if (reached)
                return {true, {}};
        }
        return {false, {}};
    }
    // Ours: the session's own window system first. A session that does not
    // say (started from a console, say) goes as Qt does: to Wayland when a
    // compositor is named, to X otherwise. A Wayland desktop offers X through
    // Xwayland too, so X answering says nothing about the session.
    const bool waylandFirst =
        session.type == "wayland" || (session.type != "x11" && session.waylandNamed);
    if (waylandFirst) {
        // Qt falls back along the list should its Wayland platform fail after all.
        if (wayland())
            return {true, probe.xAnswers() ? "wayland;xcb" : "wayland"};
        if (probe.xAnswers())
            return {true, "xcb"};
        return {false, {}};
    }
    if (probe.xAnswers())
        return {true, "xcb"};
    if (wayland())
        return {true, "wayland"};
    return {false, {}};
}

DesktopProbe SystemProbe()
{
    return {connectsToWayland, hasWaylandPlugin, connectsToX};
}

DesktopSession CurrentSession()
{
    auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    const char *type = std::getenv("XDG_SESSION_TYPE");
    return {type ? type : "", set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET")};
}

std::string QtToldPlatform()
{
    const char *told = std::getenv("QT_QPA_PLATFORM");
    return told ? told : "";
}

std::string NoDesktopReason()
{
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why = wayland && *wayland
                          ? std::string("no Wayland compositor answers at \"") + wayland + "\""
                          : std::string("no Wayland compositor answers");
    why += display && *display
               ? std::string(" and cannot connect to the X display \"") + display + "\""
               : std::string(" and no X display is set (DISPLAY is empty)");
    return why;
}

QtArguments::QtArguments(int argc, char **argv, const std::string &platform)
{
    m_strings.assign(argv, argv + argc);
    if (!platform.empty())
        m_strings.insert(m_strings.begin() + (argc > 0 ? 1 : 0), {"-platform", platform});
    for (std::string &s : m_strings)
        m_pointers.push_back(s.data());
    m_argc = static_cast<int>(m_pointers.size());
    m_pointers.push_back(nullptr);
}

} // namespace tavolim
