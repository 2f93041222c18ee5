// See Controls.h.
#include "vcl/Controls.h"

#include "vcl/ExceptionHook.h"

#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <utility>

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

QString TImage::resourceFor(const QString &resource, qreal devicePixelRatio, int *density)
{
    if (density)
        *density = 1;
    // Qt reads the ratio from the @2x in the name; a user who switched that
    // off gets the originals, which then show at their size.
    if (devicePixelRatio <= 1.0 ||
        !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING"))
        return resource;
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    const QString twin = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
    if (dot <= 0 || !QFile::exists(twin))
        return resource;
    if (density)
        *density = 2;
    return twin;
}

void TImage::loadAnimation(const QString &resource)
{
    m_resource = resource;
    m_animation = true;
    load();
}

void TImage::loadStill(const QString &resource, bool stretch)
{
    m_resource = resource;
    setScaledContents(stretch);
    load();
}

// Reads the picture drawn for the screen's ratio. A movie is only opened
// here; nothing is decoded until it starts (see setVisible).
void TImage::load()
{
    m_ratio = devicePixelRatioF();
    const QString path = resourceFor(m_resource, m_ratio, &m_density);
    if (!m_animation) {
        QPixmap picture{path};
        picture.setDevicePixelRatio(m_density);
        setPixmap(picture);
        return;
    }
    const bool running = m_movie && m_movie->state() == QMovie::Running;
    auto *movie = new QMovie(path, QByteArray(), this);
    // Decoded frames are kept, so a looping face is decoded once.
    movie->setCacheMode(QMovie::CacheAll);
    setMovie(movie);
    delete std::exchange(m_movie, movie);
    if (running)
        m_movie->start();
}

void TImage::followDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (m_resource.isEmpty() || ratio == m_ratio)
        return;
    int density = 1;
    resourceFor(m_resource, ratio, &density);
    if (density != m_density)
        load();
    m_ratio = ratio;
}

void TImage::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    if (m_density == 1 || ratio == m_density || hasScaledContents()) {
        // The picture's pixels meet the screen's one to one, or the label
        // scales them as it always has.
        TLabel::paintEvent(event);
    } else {
        // At 1.5x, say, the 2x picture is drawn smoothly scaled down: sharper
        // than the 1x one blown up.
        const QPixmap picture = m_movie ? m_movie->currentPixmap() : pixmap();
        QPainter painter{this};
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QPointF(contentsRect().topLeft()), picture);
    }
    // Moved to a screen of another density: change pictures after this paint.
    if (!m_resource.isEmpty() && ratio != m_ratio)
        QMetaObject::invokeMethod(this, &TImage::followDevicePixelRatio, Qt::QueuedConnection);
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
    if (visible)
        followDevicePixelRatio();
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

namespace tavolim {
void DisableControl(QWidget *control)
{
    if (control->hasFocus() || control->window()->focusWidget() == control)
        control->clearFocus();
    control->setEnabled(false);
}
} // namespace tavolim
