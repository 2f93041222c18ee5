// The window's controls, each a Qt widget with the few behaviours the program
// relies on that Qt does not give by itself: buttons clicked by Enter and from
// code, clickable labels and pictures, a memo written line by line, an answer
// box that filters typed characters and selects its text when the program
// focuses it, and pictures whose animation runs only while they are shown.
#pragma once

#include "vcl/Events.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QMovie;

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

/// A text label; OnClick fires when a mouse click is released over it.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    TLabel(const QString &text, QWidget *parent);
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

/// A picture: a still image or a looping animation. The animation runs only
/// while the picture is shown; a hidden one costs nothing.
///
/// On a screen of more than one device pixel per pixel the picture reads the
/// twin drawn at twice the density, name@2x.gif beside name.gif, in place of
/// the original (never both), and shows it at the same size and place. When
/// the window moves to a screen of another density, a shown picture changes
/// over at its next paint and a hidden one when it is next shown.
class TImage : public TLabel
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent);
    void loadAnimation(const QString &resource);
    void loadStill(const QString &resource, bool stretch);
    QMovie *movie() const { return m_movie; }
    void setVisible(bool visible) override;
    /// Whether the animation may run while the picture is shown. Off until the
    /// window has been set up, so that faces shown only in passing (before the
    /// first show hides them) are never decoded.
    void setAnimates(bool animates);
    /// Pixels per pixel of the picture read: 1 for the original, 2 for its twin.
    int pictureDensity() const { return m_density; }
    /// The picture to read for a screen of the given device pixel ratio, and
    /// its density: the @2x twin above 1 where one is embedded, else resource.
    static QString resourceFor(const QString &resource, qreal devicePixelRatio,
                               int *density = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void followDevicePixelRatio();

    QString m_resource;
    QMovie *m_movie = nullptr;
    qreal m_ratio = 1.0; // the device pixel ratio the picture was chosen for
    int m_density = 1;
    bool m_animation = false;
    bool m_animates = false;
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
    void Clear() { clear(); }
    void Add(const QString &line);
    /// Empties the memo and adds \a text as its only line.
    void Replace(const QString &text);
    QStringList Lines() const;
};

/// A one-line edit box that takes characters only as typed keys. Every
/// character that comes by keyboard goes to OnKeyPress first, one at a time,
/// which may change it or discard it by setting it to 0: a plain key press, each
/// character of a key event that carries several, and each character an input
/// method commits (dead keys and compose sequences, IBus, fcitx). One character
/// is one Unicode code point. What an input method is still composing is not
/// shown in the box, so it can neither stay there nor replace the selection.
/// Keys that make no character (arrows, Delete, Home, End) and pasted text
/// (Shift+Insert, the context menu, the middle button) do not pass there.
/// Nothing can be dropped onto the box.
class TEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent);
    std::function<void(QObject *sender, char32_t &key)> OnKeyPress;
    /// Gives the box the focus, selecting all its text.
    void SetFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// Runs \a key through OnKeyPress; what comes out, 0 when discarded.
    char32_t passKey(char32_t key);
    /// Types each character of \a text in turn, as separate key presses.
    void typeText(const QString &text);
    /// Puts a character that OnKeyPress let through into the box.
    void put(char32_t key);
};

} // namespace tavolim

namespace tavolim {
/// Switches a control off. A control that had the keyboard focus loses it
/// (the focus goes nowhere rather than on to the next control, where a key
/// pressed during a pause would click a button).
void DisableControl(QWidget *control);
} // namespace tavolim
