// The announcer on its own, on a plain window: what one handler gives it is
// said after the handler, once, joined and in its spoken form; and every
// announcement keeps its own words for a screen reader that comes late.
#include "Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QtTest>

using namespace tavolim;

namespace {

QString nameOf(QObject *o)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

class TestAnnouncer : public QObject
{
    Q_OBJECT

private slots:
    // Texts given by one handler each ('|' between handlers), and the
    // announcements they make.
    void announcements_data()
    {
        QTest::addColumn<QStringList>("handlers");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("one text") << QStringList{"Muito bem!  Você acertou."}
                                  << QStringList{"Muito bem! Você acertou."};
        QTest::newRow("a fraction in words")
            << QStringList{"A resposta é 3/8"} << QStringList{"A resposta é 3 oitavos"};
        QTest::newRow("a repeat in one handler: once")
            << QStringList{"Conte devagar...|Conte devagar..."} << QStringList{"Conte devagar."};
        QTest::newRow("the same said twice in spoken form: once")
            << QStringList{"Acertou!!!|Acertou!"} << QStringList{"Acertou!"};
        QTest::newRow("texts of one handler: joined in order")
            << QStringList{"Isso mesmo!!  Acertou!!!!|Dessas 8 partes iguais?"}
            << QStringList{"Isso mesmo! Acertou! Dessas 8 partes iguais?"};
        QTest::newRow("a repeat not in a row: kept")
            << QStringList{"Um.|Dois.|Um."} << QStringList{"Um. Dois. Um."};
        QTest::newRow("one handler each: apart, repeats too")
            << QStringList{"Parte pintada.", "Parte pintada."}
            << QStringList{"Parte pintada.", "Parte pintada."};
        QTest::newRow("empty: nothing") << QStringList{"|  "} << QStringList{};
    }
    void announcements()
    {
        QFETCH(QStringList, handlers);
        QFETCH(QStringList, said);
        QWidget window;
        Announcer announcer(&window);
        QStringList told;
        connect(&announcer, &Announcer::announced, this,
                [&told](const QString &words) { told << words; });
        for (const QString &handler : handlers) {
            const qsizetype before = told.size();
            for (const QString &text : handler.split(QLatin1Char('|')))
                announcer.announce(text);
            QCOMPARE(told.size(), before); // not while the handler runs
            QCoreApplication::processEvents();
        }
        QCOMPARE(told, said);
        // What a screen reader finds: one notification for each, named with its words.
        QStringList names;
        for (QWidget *notification : announcer.notifications()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(notification);
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::Notification);
            QVERIFY(notification->isHidden());
            names << a->text(QAccessible::Name);
        }
        QCOMPARE(names, said);
    }

    // A screen reader reads a notification's name when it gets to it, which
    // may be after the next text has come: each keeps its own words.
    void anEarlierAnnouncementKeepsItsWords()
    {
        QWidget window;
        Announcer announcer(&window);
        announcer.announce(QStringLiteral("A resposta é 8"));
        announcer.flush();
        QWidget *first = announcer.notifications().value(0);
        QVERIFY(first);
        announcer.announce(QStringLiteral("A resposta é 3/8"));
        announcer.flush();
        QCOMPARE(nameOf(first), QString("A resposta é 8"));
        QCOMPARE(nameOf(announcer.notifications().value(1)), QString("A resposta é 3 oitavos"));
    }

    // However long the run, only the last few are kept.
    void oldNotificationsGo()
    {
        QWidget window;
        Announcer announcer(&window);
        for (int i = 0; i < 3 * Announcer::Kept; ++i) {
            announcer.announce(QString::number(i));
            announcer.flush();
        }
        const QList<QWidget *> kept = announcer.notifications();
        QCOMPARE(kept.size(), Announcer::Kept);
        QCOMPARE(nameOf(kept.last()), QString::number(3 * Announcer::Kept - 1));
        QCOMPARE(window.findChildren<QWidget *>(QStringLiteral("Anuncio")).size(), Announcer::Kept);
    }
};

QTEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
