// The answer box: a one-line edit box whose typed characters pass one at a
// time through a handler that may discard them.
#pragma once

#include <QLineEdit>
#include <functional>

namespace tavolim {

class CaretRest;

/// A one-line edit box that takes characters only as typed keys. Every
/// character that comes by keyboard goes to OnKeyPress first, one at a time,
/// which may change it or discard it by setting it to 0: a plain key press, each
/// character of a key event that carries several, and each character an input
/// method commits (dead keys and compose sequences, IBus, fcitx). One character
/// is one Unicode code point. What an input method is still composing is not
/// shown in the box, so it can neither stay there nor replace the selection;
/// a commit that replaces text around the cursor types over that text.
/// Keys that make no character (arrows, Delete, Home, End, Tab, with
/// any modifiers, whatever text the window system gives them) and pasted text
/// (Shift+Insert, the context menu, the middle button) do not pass there.
/// Nothing can be dropped onto the box. Its cursor stops blinking after some
/// seconds without typing (CaretRest).
///
/// Text that assistive technology writes into the box over AT-SPI (a screen
/// reader's or an on-screen keyboard's insert, replace or set-text) is treated
/// like pasted text: it goes in unfiltered. Qt's accessible line edit
/// (QAccessibleLineEdit) calls QLineEdit::insert() and setText() directly for
/// it, so no key event and no input method event is made, and OnKeyPress is
/// not called. Characters such a tool types as key presses are filtered.
class TEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent);
    std::function<void(QObject *sender, char32_t &key)> OnKeyPress;
    /// Gives the box the focus, selecting all its text.
    void SetFocus();
    CaretRest &caretRest() const { return *m_caretRest; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    /// Runs \a key through OnKeyPress; what comes out, 0 when discarded.
    char32_t passKey(char32_t key);
    /// Types each character of \a text in turn, as separate key presses;
    /// true when any of them went into the box.
    bool typeText(const QString &text);
    /// Puts a character that OnKeyPress let through into the box; false for
    /// none (0, or Enter).
    bool put(char32_t key);

    CaretRest *m_caretRest;
};

} // namespace tavolim
