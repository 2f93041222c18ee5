// What the end-to-end tests need of the X display they run on: starting the
// real program, finding its top-level windows, reading the screen itself
// (not the OpenGL buffers, which can disagree with what is shown), clicking
// and typing through xdotool, and asking a window to close the way a window
// manager's close button does.
#pragma once

#include "ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QtTest>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace tavolim::e2e {

// The main window's client size, and where controls lie in it.
inline constexpr QSize ClientSize(681, 338);
inline constexpr QRect PanelRect(8, 16, 300, 300);
inline constexpr QRect FacePanelRect(544, 80, 121, 113);
inline constexpr QPoint FecharCentre(496 + 84, 280 + 18);
inline constexpr QPoint DesligarSomCentre(320 + 84, 280 + 18);
inline constexpr QPoint SplashPoint(200, 300); // a point of the splash away from its pictures

struct TopWindow
{
    xcb_window_t id = 0;
    QRect geometry; // in root coordinates
};

/// How the pixels of a screen area divide into the kinds a drawing shows.
struct PixelCensus
{
    int total = 0;
    int white = 0;
    int grey = 0;  // the panel's background, 0.8
    int black = 0; // outlines, text
    int fill = 0;  // anything else: a drawing's fill colour (never that grey)
};

inline PixelCensus census(const QImage &image)
{
    PixelCensus c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            ++c.total;
            if (lo >= 250)
                ++c.white;
            else if (hi <= 40)
                ++c.black;
            else if (hi - lo <= 3 && std::abs(r - 204) <= 3)
                ++c.grey;
            else
                ++c.fill;
        }
    return c;
}

inline QString describe(const PixelCensus &c)
{
    return QStringLiteral("%1 pixels: %2 white, %3 grey, %4 black, %5 coloured")
        .arg(c.total)
        .arg(c.white)
        .arg(c.grey)
        .arg(c.black)
        .arg(c.fill);
}

/// A figure on the panel: mostly the grey background, black outlines and some fill.
inline bool showsFigure(const PixelCensus &c)
{
    return c.grey > c.total / 3 && c.black >= 300 && c.fill >= 300;
}

/// The splash over the panel: white, with no drawing's grey showing through
/// (a few anti-aliased pixels of its pictures may happen to be that grey).
inline bool showsSplash(const PixelCensus &c)
{
    return c.white > c.total / 2 && c.grey < c.total / 100;
}

class XSession
{
public:
    XSession()
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_screen = it.data;
    }
    ~XSession() { xcb_disconnect(m_c); }
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool connected() const { return m_screen != nullptr; }
    QSize screenSize() const { return {m_screen->width_in_pixels, m_screen->height_in_pixels}; }
    int depth() const { return m_screen->root_depth; }

    /// Viewable top-level windows titled \a name.
    QList<TopWindow> windowsNamed(const QString &name)
    {
        QList<TopWindow> found;
        auto *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_screen->root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t w = children[i];
            auto *attr =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
            const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attr);
            if (!viewable || title(w) != name)
                continue;
            auto *geo = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
            auto *at = xcb_translate_coordinates_reply(
                m_c, xcb_translate_coordinates(m_c, w, m_screen->root, 0, 0), nullptr);
            if (geo && at)
                found.append({w, QRect(at->dst_x, at->dst_y, geo->width, geo->height)});
            free(geo);
            free(at);
        }
        free(tree);
        return found;
    }

    /// Polls for a viewable window titled \a name whose size is (or, with
    /// \a sameSize false, is not) \a size.
    std::optional<TopWindow> waitForWindow(const QString &name, QSize size, bool sameSize,
                                           int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            for (const TopWindow &w : windowsNamed(name))
                if ((w.geometry.size() == size) == sameSize)
                    return w;
            QTest::qSleep(10);
        } while (clock.elapsed() < timeoutMs);
        return std::nullopt;
    }

    /// Waits until window \a w is no longer on screen (unmapped or gone).
    bool waitForWindowGone(xcb_window_t w, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            auto *attr =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
            const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attr);
            if (!viewable)
                return true;
            QTest::qSleep(2);
        } while (clock.elapsed() < timeoutMs);
        return false;
    }

    /// What the screen shows in \a rect (root coordinates).
    QImage grab(const QRect &rect)
    {
        auto *reply =
            xcb_get_image_reply(m_c,
                                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root,
                                              rect.x(), rect.y(), rect.width(), rect.height(), ~0u),
                                nullptr);
        if (!reply)
            return {};
        QImage image;
        if (reply->depth == 24 &&
            xcb_get_image_data_length(reply) == rect.width() * rect.height() * 4)
            image =
                QImage(xcb_get_image_data(reply), rect.width(), rect.height(), QImage::Format_RGB32)
                    .copy();
        free(reply);
        return image;
    }

    /// Waits until the screen area \a rect satisfies \a test; false on
    /// timeout, when the last picture seen is saved for a look.
    template<typename Test>
    bool waitForScreen(const QRect &rect, Test test, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        QImage seen;
        do {
            seen = grab(rect);
            if (test(census(seen)))
                return true;
            QTest::qSleep(20);
        } while (clock.elapsed() < timeoutMs);
        const QString file = QDir::temp().filePath(
            QStringLiteral("tavolim-e2e-%1.png").arg(QCoreApplication::applicationPid()));
        seen.save(file);
        qWarning("screen at (%d,%d) %dx%d: %s; saved in %s", rect.x(), rect.y(), rect.width(),
                 rect.height(), qPrintable(describe(census(seen))), qPrintable(file));
        return false;
    }

    /// What a window manager sends when the frame's close button is pressed.
    void closeByFrame(xcb_window_t w)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, false, w, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    QString title(xcb_window_t w)
    {
        auto *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
            nullptr);
        QString name;
        if (reply && xcb_get_property_value_length(reply) > 0)
            name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
        free(reply);
        return name;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_screen_t *m_screen = nullptr;
};

/// \a env for the helper programs a test runs (xdotool, xclip, servers...):
/// libraries preloaded for the program under test (a sanitizer run's) are not
/// their business.
inline QProcessEnvironment
toolEnvironment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env.remove(QStringLiteral("LD_PRELOAD"));
    return env;
}

/// Runs xdotool (mouse and keyboard through the XTEST extension).
inline bool xdotool(const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    endWithTheTest(process);
    process.start(QStringLiteral("xdotool"), args);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

inline bool clickAt(QPoint rootPoint)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(rootPoint.x()),
                    QString::number(rootPoint.y()), QStringLiteral("click"), QStringLiteral("1")});
}

inline bool pressKey(const QString &key)
{
    return xdotool({QStringLiteral("key"), key});
}

/// Waits for the splash on the drawing panel of the program's main window
/// \a w, clicks it away and waits for the first figure: empty when all went
/// so, else which step failed.
inline QString passSplash(XSession &x, const TopWindow &w)
{
    const QRect panel = PanelRect.translated(w.geometry.topLeft());
    if (!x.waitForScreen(panel, showsSplash, 5000))
        return QStringLiteral("no splash");
    if (!clickAt(SplashPoint + w.geometry.topLeft()))
        return QStringLiteral("the click on the splash failed");
    if (!x.waitForScreen(panel, showsFigure, 5000))
        return QStringLiteral("no figure on screen after the splash was clicked");
    return {};
}

/// One run of the real program, its standard error kept.
class ProgramRun
{
public:
    /// \a unset names variables removed from the environment, \a set adds some.
    void start(const QStringList &unset = {}, const QStringList &set = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &name : unset)
            env.remove(name);
        for (const QString &pair : set)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QString::fromLocal8Bit(qgetenv("TAVOLIM_EXE")));
        endWithTheTest(m_process);
        m_process.start();
    }

    bool started() { return m_process.waitForStarted(5000); }
    qint64 pid() const { return m_process.processId(); }

    /// Waits for the end; false when the program still runs after \a timeoutMs.
    bool waitForExit(int timeoutMs) { return m_process.waitForFinished(timeoutMs); }

    bool crashed() const { return m_process.exitStatus() != QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }

    /// Standard error without the line Qt prints for root's missing runtime folder.
    QString errors()
    {
        m_stderr += QString::fromLocal8Bit(m_process.readAllStandardError());
        QStringList lines = m_stderr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) {
            return line.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
        });
        return lines.join(QLatin1Char('\n'));
    }

    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
    QString m_stderr;
};

} // namespace tavolim::e2e
