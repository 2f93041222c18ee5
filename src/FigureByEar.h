// The figure by ear: the up and down arrow keys walk through the parts of the
// drawing (FigureWalk) and each step is announced, so that a pupil who cannot
// see the figure counts its parts and the painted ones by ear. The keys work
// while the answer box has the focus and while no control has it (the pause
// after an answer). They make no character: they never reach the box's key
// handler, so they are never typed and never show the typing face, and the
// box and the window go on doing with them what they did before (nothing, or
// scrolling a window made smaller than its controls).
#pragma once

#include "logic/FigureWalk.h"

#include <QObject>

class QWidget;

namespace tavolim {

class Announcer;

class FigureByEar : public QObject
{
    Q_OBJECT
public:
    /// Listens for the keys in \a box and, while no control has the focus, in
    /// \a window; says each step through \a announcer.
    FigureByEar(QWidget *window, QWidget *box, Announcer *announcer);

    /// The walk over the drawing on the panel; the window starts it anew with
    /// every drawing.
    FigureWalk &walk() { return m_walk; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_box;
    Announcer *m_announcer;
    FigureWalk m_walk;
};

} // namespace tavolim
