// See Announcer.h.
#include "Announcer.h"

#include "logic/SpokenForm.h"
#include "vcl/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tavolim {

namespace {

// One announcement: a hidden child named with its words for good. It is
// never shown: its accessible side alone tells that it "appears".
class AnnouncementBox : public QWidget
{
    Q_OBJECT
public:
    AnnouncementBox(const QString &words, QWidget *parent) : QWidget(parent), words(words)
    {
        setObjectName(QStringLiteral("Anuncio"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    const QString words;
};

class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(AnnouncementBox *box)
        : QAccessibleWidget(box, QAccessible::Notification)
    {}
    QString text(QAccessible::Text t) const override
    {
        // Only a query for the name gets the words; one for the description or value gets an empty
        // string.
        return t == QAccessible::Name ? static_cast<AnnouncementBox *>(widget())->words : QString();
    }
};

// Qt asks with the object's own class name and then with those of its base classes, so a class
// derived from TForm is matched as well. Returning null leaves the object to the other factories.
QAccessibleInterface *accessibleRoles(const QString &className, QObject *object)
{
    if (className == QLatin1String(AnnouncementBox::staticMetaObject.className()))
        return new AccessibleAnnouncement(static_cast<AnnouncementBox *>(object));
    if (className == QLatin1String(TForm::staticMetaObject.className()) &&
        static_cast<QWidget *>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleRoles()
{
    // Installed once, and only once the application object exists: one
    // installed before it was seen to lose to Qt's own widget factories.
    static bool installed = false;
    // Without an application object the flag stays false, so a later call can still install the
    // factory.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QAccessible::installFactory(accessibleRoles);
}

Announcer::Announcer(QWidget *window) : QObject(window), m_window(window)
{
    InstallAccessibleRoles();
    window->installEventFilter(this);
}

void Announcer::announce(const QString &text)
{
    const QString words = QString::fromStdString(spokenForm(text.toStdString()));
    // Only the last waiting text is compared: A, A, B is said as "A B", while A, B, A keeps all
    // three. Once flushed, the same text can be said again.
    if (words.isEmpty() || (!m_pending.isEmpty() && m_pending.last() == words))
        return;
    m_pending.append(words);
    // One queued flush serves all the texts that arrive before it runs.
    if (!m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
    }
}

void Announcer::announceOnFirstActivation(std::function<QString()> words)
{
    m_onActivation = std::move(words);
}

void Announcer::flush()
{
    m_queued = false;
    // After a direct call to flush(), the call still queued usually finds nothing waiting and ends
    // here.
    if (m_pending.isEmpty())
        return;
    const QString words = m_pending.join(QLatin1Char(' '));
    m_pending.clear();
    // Makes room before adding: with 32 kept, the oldest is deleted and the new box brings the
    // count back to 32. An entry whose box is already gone holds null, which delete accepts.
    while (m_notifications.size() >= Kept) {
        delete m_notifications.front().data();
        m_notifications.pop_front();
    }
    // The window owns the box as its parent; the list holds only guarded pointers, which turn null
    // if the window deletes its children first.
    auto *box = new AnnouncementBox(words, m_window);
    m_notifications.emplace_back(box);
    QAccessibleEvent shown(box, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit announced(words);
}

QList<QWidget *> Announcer::notifications() const
{
    QList<QWidget *> kept;
    for (const QPointer<QWidget> &box : m_notifications)
        if (box)
            kept << box.data();
    return kept;
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate && m_onActivation) {
        const QString words = m_onActivation();
        // Cleared after its first use, so later activations say nothing, even if the words were
        // empty.
        m_onActivation = nullptr;
        announce(words);
    }
    // The event is only observed; the base class returns false, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace tavolim

#include "Announcer.moc"
