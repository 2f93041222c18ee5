// A private session bus with the AT-SPI accessibility bus on it, for desktop
// tests that read the program as a screen reader does (tests/desktop/
// a11y_tree.py, with Debian's python3 and pyatspi) and press its buttons
// through their accessible actions (a11y_press.py).
#pragma once

#include "DesktopServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavolim::desktop {

struct AccessibleNode
{
    QString role, name, description, text;
    bool showing = false;
};

class AccessibilityBus
{
public:
    /// Starts both buses with \a env (a private session's).
    bool start(QProcessEnvironment env)
    {
        if (!m_bus.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")},
                         env))
            return false;
        const QString address =
            m_bus.waitForLine(QRegularExpression(QStringLiteral("^(unix:.*)$")), 10000);
        if (address.isEmpty()) {
            qWarning("%s", qPrintable(m_bus.output()));
            return false;
        }
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        m_env = env;
        return m_atspi.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                             {QStringLiteral("--launch-immediately")}, m_env);
    }

    /// The session's environment, with its bus address.
    const QProcessEnvironment &environment() const { return m_env; }
    QString address() const { return m_env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); }

    /// What the program needs to be read over this bus.
    QStringList programSettings() const
    {
        return {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address(),
                QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
    }

    /// The accessibility tree of the application called \a app.
    QList<AccessibleNode> tree(const QString &app = QStringLiteral("Tavolim")) const
    {
        const QString json = toolOutput(QStringLiteral("/usr/bin/python3"),
                                        {script("a11y_tree.py"), app}, m_env, 20000);
        QList<AccessibleNode> nodes;
        for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QJsonObject o = v.toObject();
            nodes.append({o.value("role").toString(), o.value("name").toString(),
                          o.value("description").toString(), o.value("text").toString(),
                          o.value("showing").toBool()});
        }
        return nodes;
    }

    /// Presses the push button \a button of \a app through its accessible action.
    bool press(const QString &button, const QString &app = QStringLiteral("Tavolim")) const
    {
        return runTool(QStringLiteral("/usr/bin/python3"), {script("a11y_press.py"), app, button},
                       m_env, 20000)
            .has_value();
    }

    static const AccessibleNode *find(const QList<AccessibleNode> &nodes, const QString &name,
                                      const QString &role)
    {
        for (const AccessibleNode &n : nodes)
            if (n.name == name && n.role == role)
                return &n;
        return nullptr;
    }

    /// Polls the tree until \a test holds of it; \a last is the tree last read.
    bool waitForTree(const std::function<bool(const QList<AccessibleNode> &)> &test,
                     QList<AccessibleNode> *last, int timeoutMs = 10000) const
    {
        return waitUntil(
            [&] {
                *last = tree();
                return test(*last);
            },
            timeoutMs, 100);
    }

private:
    static QString script(const char *name)
    {
        return qEnvironmentVariable("TAVOLIM_SOURCE_DIR") + QStringLiteral("/tests/desktop/") +
               QLatin1String(name);
    }

    Service m_bus{QStringLiteral("dbus-daemon")};
    Service m_atspi{QStringLiteral("at-spi-bus-launcher")};
    QProcessEnvironment m_env;
};

} // namespace tavolim::desktop
