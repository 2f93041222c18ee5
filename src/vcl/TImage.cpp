// See TImage.h.
#include "vcl/TImage.h"

#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainter>

namespace tavolim {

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
        // Read as an image: a pixmap read by name also stays in the
        // application's pixmap cache after the picture lets go of it.
        QPixmap picture = QPixmap::fromImage(QImage(path));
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

void TImage::release()
{
    m_resource.clear();
    m_animation = false;
    setMovie(nullptr);
    delete std::exchange(m_movie, nullptr);
    setPixmap(QPixmap());
}

bool TImage::animationValid()
{
    if (!m_movie)
        return false;
    const bool valid = m_movie->isValid();
    // Reading the header left the file open with a read buffer, kept until
    // the picture is shown (16 kB a face, for faces that may never be).
    if (m_movie->state() == QMovie::NotRunning)
        closePicture();
    return valid;
}

void TImage::rest()
{
    if (!m_movie || m_movie->state() == QMovie::NotRunning)
        return;
    m_movie->stop();
    // A picture not on screen keeps no decoded frames; the next showing
    // decodes each frame once more, on its first loop.
    closePicture();
}

void TImage::closePicture()
{
    // Naming the file again gives the movie a new reader: the old one goes
    // with its open file, its buffer and the movie's cache of frames.
    m_movie->setFileName(m_movie->fileName());
}

void TImage::setAnimates(bool animates)
{
    m_animates = animates;
    if (m_movie && !animates)
        rest();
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
        rest();
}

} // namespace tavolim
