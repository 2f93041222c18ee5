// A picture control: a still image or a looping GIF animation that runs only
// while it is shown, read at the density of the screen it is on.
#pragma once

#include "vcl/TLabel.h"

class QMovie;

namespace tavolim {

/// A picture: a still image or a looping animation. The animation runs only
/// while the picture is shown; a hidden one costs nothing. Its frames are
/// decoded once per showing, on the first loop, and kept until it is hidden.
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
    /// Whether the animation's picture can be read (false for a still).
    bool animationValid();
    void setVisible(bool visible) override;
    /// Whether the animation may run while the picture is shown. Off until the
    /// window has been set up, so that faces shown only in passing (before the
    /// first show hides them) are never decoded.
    void setAnimates(bool animates);
    /// Lets go of the picture for good (a picture that is never shown again).
    void release();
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
    /// Stops the animation and lets go of its decoded frames.
    void rest();
    /// Closes the picture's file, dropping its read buffer and decoded frames.
    void closePicture();

    QString m_resource;
    QMovie *m_movie = nullptr;
    qreal m_ratio = 1.0; // the device pixel ratio the picture was chosen for
    int m_density = 1;
    bool m_animation = false;
    bool m_animates = false;
};

} // namespace tavolim
