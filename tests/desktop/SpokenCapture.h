// What a screen reader said, as a speech-dispatcher output module captured
// it: a module that writes each text it is given to a file with the time it
// began, then takes the time a voice takes to say it (14 characters a second),
// so that speech queues up, lags and is cut off as it is with a real voice.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace tavolim::desktop {

/// Characters a second that the captured voice says.
inline constexpr double SpeechRate = 14.0;

/// The shell script of the capture module: `speak.sh TEXT` appends
/// "<seconds since the epoch><tab>TEXT" to \a file, then waits as long as a
/// voice would take to say TEXT. Its characters are counted as UTF-8 code
/// points (bytes that do not continue a character), whatever the locale.
inline QByteArray captureScript(const QByteArray &file)
{
    return "#!/bin/sh\n"
           "printf '%s\\t%s\\n' \"$(date +%s.%N)\" \"$1\" >> '" +
           file +
           "'\n"
           "n=$(printf '%s' \"$1\" | LC_ALL=C tr -d '\\200-\\277' | LC_ALL=C wc -c)\n"
           "exec sleep \"$(LC_ALL=C awk -v n=\"$n\" 'BEGIN { printf \"%.3f\", n / " +
           QByteArray::number(SpeechRate) + " }')\"\n";
}

/// One text as the synthesizer was given it: when it began, what it said,
/// and when a voice has said it.
struct Utterance
{
    double start = 0; // seconds since the epoch
    QString text;
    double end = 0;
};

/// Every utterance in \a file so far. speech-dispatcher hands a text of
/// several sentences to its module one sentence at a time, each after the
/// first starting with the blank that followed the last: they are put
/// together again, and the text ends when its last sentence has been said.
inline QList<Utterance> readCapture(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Utterance> said;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const double start = line.left(tab).toDouble(&ok);
        const QString text = line.mid(tab + 1);
        if (!ok || text.isEmpty())
            continue;
        const double end = start + double(text.size()) / SpeechRate;
        if (text.startsWith(QLatin1Char(' ')) && !said.isEmpty()) {
            said.last().text += text;
            said.last().end = end;
        } else {
            said.append({start, text, end});
        }
    }
    return said;
}

/// The words of a text, lower case, without punctuation: what can be compared
/// between what the program writes and what the synthesizer is given.
inline QStringList wordsOf(const QString &text)
{
    // Unicode word characters: "é" is a word, not a break between two.
    static const QRegularExpression notWord(QStringLiteral("[^\\w]+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return text.toLower().split(notWord, Qt::SkipEmptyParts);
}

/// Where the words \a part start in \a all at or after \a from; -1 when not there.
inline qsizetype findWords(const QStringList &all, const QStringList &part, qsizetype from = 0)
{
    for (qsizetype i = from; i + part.size() <= all.size(); ++i)
        if (all.mid(i, part.size()) == part)
            return i;
    return -1;
}

inline double now()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace tavolim::desktop
