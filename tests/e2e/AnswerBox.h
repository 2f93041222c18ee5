// Reading the real program's answer box from outside: the pupil's own copy
// command (Ctrl+Insert, after Home and Shift+End, keys that type nothing)
// puts the box's text on the clipboard, and xclip reads it from there.
#pragma once

#include "XSession.h"

#include <optional>

namespace tavolim::e2e {

/// The text of the answer box, which must have the keyboard focus, in a
/// program that has copied nothing before; nothing when no copy came. The keys
/// reach the program after xdotool has returned (through an input method, after
/// a round trip to it), and in the order they were pressed: the clipboard is
/// polled until the program offers it, by then it has seen every earlier key.
inline std::optional<QString> readAnswerBox(int timeoutMs = 10000)
{
    if (!xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("shift+End"),
                  QStringLiteral("ctrl+Insert")}))
        return std::nullopt;
    const QProcessEnvironment env = toolEnvironment();
    QElapsedTimer clock;
    clock.start();
    do {
        QProcess xclip;
        xclip.setProcessEnvironment(env);
        endWithTheTest(xclip);
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard")});
        if (xclip.waitForFinished(10000) && xclip.exitStatus() == QProcess::NormalExit &&
            xclip.exitCode() == 0)
            return QString::fromUtf8(xclip.readAllStandardOutput());
        QTest::qSleep(50);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

} // namespace tavolim::e2e
