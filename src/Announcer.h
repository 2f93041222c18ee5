// What a screen reader says without the keyboard focus moving: each new text
// of the dialogue, the parts of the figure as the pupil walks through them,
// the sound switch, and the splash while it covers the window. A screen reader
// reads the text of the control that has the focus, and the focus stays in
// the answer box (or nowhere, during a pause), so the memo's changes alone are
// never heard. Each announcement is shown to assistive technology as a
// notification of its own: a hidden child of the window named with the words
// to say and reported shown (Orca says "notificação" and the words). Its name
// never changes afterwards, because a screen reader reads the name when it
// gets to the event, which may be well after the next text has come. Nothing
// of it is ever on the screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace tavolim {

class Announcer : public QObject
{
    Q_OBJECT
public:
    /// Announces through hidden children of \a window, which it watches for
    /// its first activation.
    explicit Announcer(QWidget *window);

    /// Has \a text said once, in its spoken form (SpokenForm.h), as soon as the
    /// handler that wrote it has returned, so that it comes after whatever that
    /// handler made a screen reader say (the focus moving into the answer box),
    /// which would otherwise cut it short. Texts given while one handler runs
    /// are said together, in order, in one announcement, and a text given twice
    /// in a row there is said once. An empty text is not said.
    void announce(const QString &text);

    /// Says \a words, if it gives any, when the window is first activated (the
    /// screen reader has then presented the window and its focused control).
    void announceOnFirstActivation(std::function<QString()> words);

    /// Says what is waiting now, rather than when the handler has returned.
    void flush();

    /// The notifications still kept, oldest first: the last ones made, for a
    /// screen reader that has yet to read them.
    QList<QWidget *> notifications() const;

    /// How many notifications are kept. A screen reader far enough behind to
    /// reach an older one finds it gone and skips it.
    static constexpr int Kept = 32;

signals:
    /// Each announcement, as handed to assistive technology.
    void announced(const QString &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QStringList m_pending;
    bool m_queued = false;
    std::deque<QPointer<QWidget>> m_notifications;
    std::function<QString()> m_onActivation;
};

/// Has assistive technology see a TForm as a top-level frame with its title
/// (Qt shows a plain top-level widget as a "filler"), and an announcement as a
/// notification. Needs the application object; the Announcer calls it.
void InstallAccessibleRoles();

} // namespace tavolim
