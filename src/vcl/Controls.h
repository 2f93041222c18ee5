// The window's controls, each a Qt widget with the few behaviours the program
// relies on that Qt does not give by itself: buttons clicked by Enter and from
// code, clickable labels and panels, and a memo written line by line. The
// answer box (TEdit.h) and the pictures (TImage.h) have files of their own.
#pragma once

#include "vcl/Events.h"
#include "vcl/TEdit.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace tavolim {

/// A push button: clicked by the mouse, by Space or Enter while focused, and
/// from code with Click(), which runs OnClick at once without moving the focus.
class TButton : public QPushButton
{
    Q_OBJECT
public:
    TButton(const QString &caption, QWidget *parent);
    TNotifyEvent OnClick;
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// A raised button that never takes the keyboard focus.
class TSpeedButton : public TButton
{
    Q_OBJECT
public:
    TSpeedButton(const QString &caption, QWidget *parent);
};

/// A plain white panel with no border; OnClick fires on a click on it.
class TPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent);
    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

/// A borderless multi-line text box that wraps and has no scroll bars.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent);
    /// Told each line the program adds (Add, Replace), only that line; not
    /// when the memo is cleared, nor when the pupil edits it.
    std::function<void(const QString &line)> OnWritten;
    void Clear() { clear(); }
    void Add(const QString &line);
    /// Empties the memo and adds \a text as its only line.
    void Replace(const QString &text);
    QStringList Lines() const;
};

} // namespace tavolim

namespace tavolim {
/// Switches a control off. A control that had the keyboard focus loses it
/// (the focus goes nowhere rather than on to the next control, where a key
/// pressed during a pause would click a button).
void DisableControl(QWidget *control);
} // namespace tavolim
