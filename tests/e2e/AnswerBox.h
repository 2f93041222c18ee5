// Reading the real program's answer box from outside: the pupil's own copy
// command (Ctrl+Insert, after Home and Shift+End, keys that type nothing)
// puts the box's text on the clipboard, and xclip reads it from there.
#pragma once

#include "XSession.h"

#include <optional>

namespace tavolim::e2e {

/// The text of the answer box, which must have the keyboard focus; nothing
/// when the copy could not be read.
inline std::optional<QString> readAnswerBox()
{
    if (!xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("shift+End"),
                  QStringLiteral("ctrl+Insert")}))
        return std::nullopt;
    QProcess xclip;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_PRELOAD"));
    xclip.setProcessEnvironment(env);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard")});
    if (!xclip.waitForFinished(10000) || xclip.exitStatus() != QProcess::NormalExit ||
        xclip.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace tavolim::e2e
