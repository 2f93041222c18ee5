// A text cursor that stops blinking when nothing has been typed for a while,
// as GTK and GNOME desktops stop theirs.
#pragma once

#include <QObject>
#include <QTimer>

class QLineEdit;

namespace tavolim {

/// Stops the blinking of a line edit's cursor after RestAfter without a key,
/// an input method's text, a click, a change of text or cursor, or the focus
/// coming back; any of those starts the blinking again. While it rests the
/// cursor stays shown, so the pupil still sees where typing goes. A cursor
/// left blinking costs a repaint of the box twice a second for the whole
/// lesson, for a pupil who may be reading the figure or away.
///
/// Qt blinks every cursor at the application's flash time
/// (QStyleHints::cursorFlashTime), so resting sets it to 0 while the box has
/// the focus and gives the desktop's own back when the box wakes, loses the
/// focus or goes. A desktop that does not blink cursors is left alone.
class CaretRest : public QObject
{
    Q_OBJECT
public:
    /// GTK's default (gtk-cursor-blink-timeout, 10 s).
    static constexpr int RestAfterMs = 10000;

    explicit CaretRest(QLineEdit *edit);
    ~CaretRest() override;
    bool resting() const { return m_resting; }
    /// The countdown to rest, to be fired by tests.
    QTimer &countdown() { return m_countdown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rest();
    /// Blinks again (if resting) and counts down anew while the box has the focus.
    void wake();
    void giveBackFlashTime();

    QLineEdit *m_edit;
    QTimer m_countdown;
    bool m_resting = false;
    int m_flashTime = 0; // the application's flash time before resting
};

} // namespace tavolim
