// What a screen reader says without the keyboard focus moving: each new text
// of the dialogue, and the splash while it covers the window. A screen reader
// reads the text of the control that has the focus, and the focus stays in
// the answer box (or nowhere, during a pause), so the memo's changes alone are
// never heard. Each announcement is shown to assistive technology as a
// notification: a hidden child of the window, renamed to the words to say and
// reported shown (Orca says "notificação" and the words). Nothing of it is
// ever on the screen.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace tavolim {

class Announcer : public QObject
{
    Q_OBJECT
public:
    /// Announces through a hidden child of \a window, which it watches for its
    /// first activation.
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

signals:
    /// Each announcement, as handed to assistive technology.
    void announced(const QString &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_box;
    QStringList m_pending;
    bool m_queued = false;
    std::function<QString()> m_onActivation;
};

/// Has assistive technology see a TForm as a top-level frame with its title
/// (Qt shows a plain top-level widget as a "filler"), and an announcement as a
/// notification. Needs the application object; the Announcer calls it.
void InstallAccessibleRoles();

} // namespace tavolim
