// See TEdit.h.
#include "vcl/TEdit.h"

#include "vcl/CaretRest.h"
#include "vcl/ExceptionHook.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <limits>

namespace tavolim {

TEdit::TEdit(QWidget *parent) : QLineEdit(parent), m_caretRest(new CaretRest(this))
{
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false); // dropped text is not typed
}

void TEdit::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

char32_t TEdit::passKey(char32_t key)
{
    if (!OnKeyPress)
        return key;
    char32_t result = 0; // should the handler fail, the key goes nowhere
    runHandler(this, [this, key, &result] {
        char32_t typed = key;
        OnKeyPress(this, typed);
        result = typed;
    });
    return result;
}

bool TEdit::typeText(const QString &text)
{
    QPointer<TEdit> self(this);
    bool typed = false;
    for (const char32_t c : text.toUcs4()) {
        // Enter among the characters sends the answer and switches the box
        // off: what follows is typed into nothing, as it would be from the keys.
        if (!self || !isEnabled())
            break;
        const char32_t key = passKey(c);
        if (self)
            typed = put(key) || typed;
    }
    return typed;
}

bool TEdit::put(char32_t key)
{
    if (key == 0 || key == 13) // discarded, or Enter, which has sent the answer
        return false;
    if (key == 8)
        backspace();
    else
        insert(QString::fromUcs4(&key, 1));
    return true;
}

namespace {

// Whether a key makes a character that is typed. Qt names the keys that make
// none (arrows, Delete, Home, End, Insert, Tab, the function keys...) with
// codes from Key_Escape up, whatever text the window system attaches to them:
// X gives Delete "\x7f" and Tab "\t". Of those, Backspace, Enter and Escape
// are characters (8, 13 and 27), as on any desktop: Escape shows the typing
// face and is thrown away by the filter like any other stray character. A key
// Qt has no name for is a character if it carries one.
bool makesCharacter(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_unknown:
        return true;
    default:
        return key < Qt::Key_Escape;
    }
}

} // namespace

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (!makesCharacter(event)) {
        QLineEdit::keyPressEvent(event); // moves the cursor, deletes, or goes unused
        return;
    }
    char32_t key = 0;
    const QList<uint> text = event->text().toUcs4();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (event->key() == Qt::Key_Escape)
        key = 27;
    else if (text.size() == 1)
        key = text.front();
    else if (text.size() > 1) {
        event->accept();
        typeText(event->text());
        return;
    } else {
        QLineEdit::keyPressEvent(event); // a key that brought no text (a shortcut)
        return;
    }

    QPointer<TEdit> self(this);
    const char32_t passed = passKey(key);
    if (!self || passed == 0)
        return;
    if (passed == 13) {
        event->accept();
        return;
    }
    if (passed != key) { // the handler typed another character in its place
        event->accept();
        put(passed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only what the input method commits counts, and it counts as typed. Its
    // composing text is left out of the box: shown there, it would replace the
    // selected text before the filter has seen the character it becomes.
    event->accept();
    if (event->commitString().isEmpty())
        return; // taking text away without typing anything is not typing
    if (event->replacementStart() == 0 && event->replacementLength() == 0) {
        typeText(event->commitString());
        return;
    }
    // The commit replaces text around the cursor (a character re-entered
    // with an accent, a reconversion): the range is selected so that the
    // first character let through types over it, as a key typed over a
    // selection does. If none is let through, the box is left as it was.
    const int length = int(text().size());
    const int from = std::clamp(cursorPosition() + event->replacementStart(), 0, length);
    const int to = std::clamp(from + event->replacementLength(), from, length);
    const int cursor = cursorPosition();
    const int selStart = selectionStart();
    const int selLength = int(selectedText().size());
    setSelection(from, to - from);
    QPointer<TEdit> self(this);
    if (typeText(event->commitString()) || !self)
        return;
    if (selStart < 0)
        setCursorPosition(cursor);
    else if (cursor == selStart) // selected leftwards: the cursor at its start
        setSelection(selStart + selLength, -selLength);
    else
        setSelection(selStart, selLength);
}

} // namespace tavolim
