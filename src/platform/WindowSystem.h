// Which window system the program's window goes to. In a Wayland session the
// window is a Wayland client of its own (drawn at the output's scale, with
// the pictures made for it); in an X11 session it goes to the X server, even
// where some compositor answers too (a nested one, or a WAYLAND_DISPLAY left
// over in a terminal). Where the session's own system cannot be had (no
// server answers, Qt's Wayland platform is not installed), the other one is
// taken; with neither there is no window at all. When Qt has been told a
// platform (QT_QPA_PLATFORM, Qt's own setting), the choice is Qt's, and only
// whether it can be reached is checked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolim {

/// What can be reached from here; each asked at most once, and only when needed.
struct DesktopProbe
{
    std::function<bool()> waylandAnswers; ///< a compositor accepts a connection
    std::function<bool()> waylandPlugin;  ///< Qt's Wayland platform is installed
    std::function<bool()> xAnswers;       ///< an X server accepts a connection
};

/// The desktop session the program was started in, as the session manager
/// tells it (XDG_SESSION_TYPE, which Qt reads as well).
struct DesktopSession
{
    std::string type;          ///< "wayland", "x11", "tty", ... or empty when not told
    bool waylandNamed = false; ///< WAYLAND_DISPLAY or WAYLAND_SOCKET names a compositor
};

struct PlatformChoice
{
    bool reachable = false; ///< false: no window system can be had
    /// The platforms to hand Qt, most wanted first ("wayland;xcb"); empty
    /// when Qt keeps its own choice.
    std::string qtPlatform;
};

/// The choice for \a qtTold, the platforms Qt has been told to use (empty when
/// none), in \a session, given what \a probe finds.
PlatformChoice ChoosePlatform(std::string_view qtTold, const DesktopSession &session,
                              const DesktopProbe &probe);

/// The session this process runs in.
DesktopSession CurrentSession();

/// The probe of this machine's desktop.
DesktopProbe SystemProbe();

/// The platforms Qt has been told to use, empty when none.
std::string QtToldPlatform();

/// Why no window system could be had, in a line for standard error.
std::string NoDesktopReason();

/// The command line handed to Qt: the program's own, with the chosen
/// platforms added when the choice is the program's.
class QtArguments
{
public:
    QtArguments(int argc, char **argv, const std::string &platform);
    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};

} // namespace tavolim
