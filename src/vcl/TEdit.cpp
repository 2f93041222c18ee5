// See TEdit.h.
#include "vcl/TEdit.h"

#include "vcl/ExceptionHook.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <limits>

namespace tavolim {

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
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

void TEdit::typeText(const QString &text)
{
    QPointer<TEdit> self(this);
    for (const char32_t c : text.toUcs4()) {
        // Enter among the characters sends the answer and switches the box
        // off: what follows is typed into nothing, as it would be from the keys.
        if (!self || !isEnabled())
            return;
        const char32_t key = passKey(c);
        if (self)
            put(key);
    }
}

void TEdit::put(char32_t key)
{
    if (key == 0 || key == 13) // discarded, or Enter, which has sent the answer
        return;
    if (key == 8)
        backspace();
    else
        insert(QString::fromUcs4(&key, 1));
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    char32_t key = 0;
    const QList<uint> text = event->text().toUcs4();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (text.size() == 1)
        key = text.front();
    else if (text.size() > 1) {
        event->accept();
        typeText(event->text());
        return;
    } else {
        QLineEdit::keyPressEvent(event); // no character: arrows, Delete, Home, End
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
    // Replacements of the text around the cursor are not typing either.
    event->accept();
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
}

void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void TEdit::dropEvent(QDropEvent *event)
{
    event->ignore();
}

} // namespace tavolim
