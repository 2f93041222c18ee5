// The answer box's cursor stops blinking after some seconds without typing and
// blinks again at the next key, input method text, click, change or focus.
#include "vcl/CaretRest.h"
#include "vcl/TEdit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QtTest>

using namespace tavolim;

namespace {

// Qt blinks a line edit's cursor with a timer of the edit's private line
// control; a running timer there is a blinking cursor.
int blinkTimers(QLineEdit &edit)
{
    int controls = 0;
    int timers = 0;
    for (QObject *child : edit.children()) {
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") != 0)
            continue;
        ++controls;
        timers += int(QAbstractEventDispatcher::instance()->registeredTimers(child).size());
    }
    return controls == 1 ? timers : -1;
}

// The countdown's end, as the event loop would deliver it after 10 s.
void elapse(QTimer &countdown)
{
    QVERIFY(countdown.isActive());
    QVERIFY(QMetaObject::invokeMethod(&countdown, "timeout"));
}

} // namespace

class TestCaret : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restsAndWakes_data();
    void restsAndWakes();
    void restsOnlyWithTheFocus();
    void desktopWithoutBlinking();

private:
    void focusBox();

    QWidget m_window;
    TEdit *m_box = nullptr;
    QLineEdit *m_other = nullptr;
    int m_desktopFlashTime = 0;
};

void TestCaret::initTestCase()
{
    // On a desktop set not to blink, blink as most do.
    QStyleHints *hints = QGuiApplication::styleHints();
    if (hints->cursorFlashTime() < 2)
        hints->setCursorFlashTime(1000);
    m_desktopFlashTime = hints->cursorFlashTime();
    m_box = new TEdit(&m_window);
    m_box->setGeometry(10, 10, 100, 30);
    // Discards digits, as the answer box's filter discards stray characters.
    m_box->OnKeyPress = [](QObject *, char32_t &key) {
        if (key >= U'0' && key <= U'9')
            key = 0;
    };
    m_other = new QLineEdit(&m_window);
    m_other->setGeometry(10, 50, 100, 30);
    m_window.resize(200, 100);
    m_window.show();
    m_window.activateWindow();
    QApplication::setActiveWindow(&m_window);
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestCaret::init()
{
    m_box->clear();
    focusBox();
}

void TestCaret::cleanup()
{
    QGuiApplication::styleHints()->setCursorFlashTime(m_desktopFlashTime);
}

void TestCaret::focusBox()
{
    m_other->setFocus();
    m_box->setFocus();
    QVERIFY(m_box->hasFocus());
}

void TestCaret::restsAndWakes_data()
{
    QTest::addColumn<QString>("wakeBy");
    QTest::newRow("a character typed") << "key a";
    QTest::newRow("a character the filter discards") << "key 5";
    QTest::newRow("an arrow key") << "key left";
    QTest::newRow("input method text") << "input method";
    QTest::newRow("a click in the box") << "click";
    QTest::newRow("text set by the program") << "set text";
    QTest::newRow("the focus going and coming back") << "focus";
}

void TestCaret::restsAndWakes()
{
    QFETCH(QString, wakeBy);
    QStyleHints *hints = QGuiApplication::styleHints();
    CaretRest &caret = m_box->caretRest();
    m_box->setText(QStringLiteral("3/4"));
    QCOMPARE(caret.countdown().interval(), CaretRest::RestAfterMs);
    QCOMPARE(blinkTimers(*m_box), 1);

    elapse(caret.countdown());
    QVERIFY(caret.resting());
    QCOMPARE(hints->cursorFlashTime(), 0);
    QCOMPARE(blinkTimers(*m_box), 0);

    if (wakeBy == "key a")
        QTest::keyClick(m_box, Qt::Key_A);
    else if (wakeBy == "key 5")
        QTest::keyClick(m_box, Qt::Key_5);
    else if (wakeBy == "key left")
        QTest::keyClick(m_box, Qt::Key_Left);
    else if (wakeBy == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("é"));
        QApplication::sendEvent(m_box, &commit);
    } else if (wakeBy == "click")
        QTest::mouseClick(m_box, Qt::LeftButton, {}, QPoint(2, 15));
    else if (wakeBy == "set text")
        m_box->setText(QString());
    else if (wakeBy == "focus")
        focusBox();

    QVERIFY(!caret.resting());
    QCOMPARE(hints->cursorFlashTime(), m_desktopFlashTime);
    QCOMPARE(blinkTimers(*m_box), 1);
    // And it counts down to the next rest.
    elapse(caret.countdown());
    QVERIFY(caret.resting());
}

void TestCaret::restsOnlyWithTheFocus()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    CaretRest &caret = m_box->caretRest();
    elapse(caret.countdown());
    QVERIFY(caret.resting());

    // Another box takes the focus: it blinks as the desktop does, and the
    // answer box, which no longer blinks at all, counts nothing down.
    m_other->setFocus();
    QVERIFY(!caret.resting());
    QCOMPARE(hints->cursorFlashTime(), m_desktopFlashTime);
    QCOMPARE(blinkTimers(*m_other), 1);
    QVERIFY(!caret.countdown().isActive());
    m_box->setText(QStringLiteral("1/2")); // changed by the program meanwhile
    QVERIFY(!caret.countdown().isActive());
    QVERIFY(QMetaObject::invokeMethod(&caret.countdown(), "timeout"));
    QVERIFY(!caret.resting());
    QCOMPARE(hints->cursorFlashTime(), m_desktopFlashTime);
}

// A desktop set not to blink cursors (an accessibility setting) is left as
// it is: nothing to stop, and nothing turned on when the box wakes.
void TestCaret::desktopWithoutBlinking()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    hints->setCursorFlashTime(0);
    CaretRest &caret = m_box->caretRest();
    focusBox();
    elapse(caret.countdown());
    QVERIFY(!caret.resting());
    QTest::keyClick(m_box, Qt::Key_A);
    QCOMPARE(hints->cursorFlashTime(), 0);
    QCOMPARE(blinkTimers(*m_box), 0);
}

QTEST_MAIN(TestCaret)
#include "tst_caret.moc"
