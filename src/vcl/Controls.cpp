// See Controls.h.
#include "vcl/Controls.h"

#include "vcl/ExceptionHook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>
#include <QScrollBar>

namespace tavolim {

TButton::TButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            runHandler(this, [this] { OnClick(this); });
    });
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TSpeedButton::TSpeedButton(const QString &caption, QWidget *parent) : TButton(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    // A label with a click handler takes its clicks; its parent must not see
    // them a second time.
    if (OnClick)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!OnClick) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        runHandler(this, [this] { OnClick(this); });
}

TImage::TImage(QWidget *parent) : TLabel(QString(), parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::loadAnimation(const QString &resource)
{
    m_movie = new QMovie(resource, QByteArray(), this);
    // Decoded frames are kept, so a looping face is decoded once.
    m_movie->setCacheMode(QMovie::CacheAll);
    // Nothing is decoded until the picture is shown (see setVisible).
    setMovie(m_movie);
}

void TImage::loadStill(const QString &resource, bool stretch)
{
    setScaledContents(stretch);
    setPixmap(QPixmap(resource));
}

void TImage::setAnimates(bool animates)
{
    m_animates = animates;
    if (m_movie && !animates)
        m_movie->stop();
    else if (m_movie && animates && !isHidden())
        m_movie->start();
}

void TImage::setVisible(bool visible)
{
    TLabel::setVisible(visible);
    if (!m_movie)
        return;
    if (visible && m_animates && m_movie->state() != QMovie::Running)
        m_movie->start();
    else if (!visible)
        m_movie->stop();
}

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        runHandler(this, [this] { OnClick(this); });
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(1);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void TMemo::Add(const QString &line)
{
    if (document()->isEmpty())
        setPlainText(line);
    else
        appendPlainText(line);
}

void TMemo::Replace(const QString &text)
{
    Clear();
    Add(text);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    char16_t key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 13;
    else if (event->key() == Qt::Key_Backspace)
        key = 8;
    else if (!event->text().isEmpty())
        key = event->text().at(0).unicode();
    else {
        QLineEdit::keyPressEvent(event); // no character: arrows, Delete, Home, End
        return;
    }

    QPointer<TEdit> self(this);
    if (OnKeyPress)
        runHandler(this, [this, &key] {
            char16_t typed = key;
            key = 0; // should the handler fail, the key goes nowhere
            OnKeyPress(this, typed);
            key = typed;
        });
    if (!self || key == 0)
        return;
    if (key == 13) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace tavolim

namespace tavolim {
void DisableControl(QWidget *control)
{
    if (control->hasFocus() || control->window()->focusWidget() == control)
        control->clearFocus();
    control->setEnabled(false);
}
} // namespace tavolim
