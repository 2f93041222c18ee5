// The tunes of judged answers through the real tone generator and ALSA's
// "default" device, redirected into a file: what the pupil would hear, as
// samples. ALSA reads its configuration once, at the first open, so main()
// points HOME at a folder with its own .asoundrc before anything else runs.
#include "RecordingDialogs.h"
#include "ScriptedRandom.h"
#include "sound/AlsaToneOutput.h"
#include "sound/ToneDevices.h"
#include "untPrincipal.h"
#include "vcl/Controls.h"
#include "vcl/TTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace tavolim;
using namespace tavolim::test;

namespace {

QString g_capture; // where the "default" device writes its samples

constexpr int BytesPerMillisecond = int(AlsaToneOutput::SampleRate) / 1000 * 2; // mono, 16 bits

struct Segment
{
    int frequency;
    int milliseconds;
};

// Rising zero crossings of one tone, counted in its own stretch of samples.
int risingCrossings(const QByteArray &raw, qsizetype fromByte, int milliseconds)
{
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData() + fromByte);
    const qsizetype count = qsizetype(milliseconds) * BytesPerMillisecond / 2;
    int crossings = 0;
    for (qsizetype i = 1; i < count; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return crossings;
}

int peak(const QByteArray &raw, qsizetype fromByte, qsizetype bytes)
{
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData() + fromByte);
    int top = 0;
    for (qsizetype i = 0; i < bytes / 2; ++i)
        top = std::max(top, std::abs(int(samples[i])));
    return top;
}

} // namespace

Q_DECLARE_METATYPE(Segment)

class TestSoundAlsa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tunesOfJudgedAnswers_data();
    void tunesOfJudgedAnswers();
    void switchedOffWritesNothing();

private:
    QByteArray capturedSoFar();

    RecordingDialogs m_boxes;
    ScriptedRandom m_random;
    std::unique_ptr<TForm1> m_form;
    qsizetype m_heard = 0; // bytes of the capture already looked at
};

void TestSoundAlsa::initTestCase()
{
    m_form = std::make_unique<TForm1>();
    Form1 = m_form.get();
    m_form->setRandomSource(&m_random);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Timer1->setEnabled(false);
    m_form->MudarCarinha->setEnabled(false);

    // The first drawing: N = 8, P = 3.
    m_random.script = {10, 40, 60, 4, 1, 1, 1, 0, 0, 0, 0, 0};
    m_form->Panel1Click(m_form->Panel1);
    QCOMPARE(Etapa, 1);
}

void TestSoundAlsa::cleanupTestCase()
{
    m_form.reset();
    Form1 = nullptr;
}

QByteArray TestSoundAlsa::capturedSoFar()
{
    QFile file(g_capture);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestSoundAlsa::tunesOfJudgedAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QList<Segment>>("tune");
    QTest::newRow("right") << "8"
                           << "Muito bem!  Você acertou."
                           << QList<Segment>{{220, 200}, {880, 200}, {880, 200}};
    QTest::newRow("wrong") << "5"
                           << "Veja com calma... Tente novamente!"
                           << QList<Segment>{{440, 200}, {220, 400}};
}

// Each judged answer adds 600 ms of samples to the capture, tone after tone
// at the tune's frequencies, and holds the window while it plays.
void TestSoundAlsa::tunesOfJudgedAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QString, reply);
    QFETCH(QList<Segment>, tune);

    QElapsedTimer clock;
    clock.start();
    m_form->edtResp->setText(answer);
    m_form->cmdAcertei->click();
    const qint64 held = clock.elapsed();
    QCOMPARE(m_form->Texto->Lines(), QStringList{reply});
    QCOMPARE(CurrentTonePath(), TonePath::Audio);
    QVERIFY2(held >= 600, qPrintable(QStringLiteral("the tune held the window %1 ms").arg(held)));

    // The device writes its file out once the tune is over: played out, no tone following.
    // Before the tune's 600 ms, the tune's lead of silence, and the first time the device's
    // warm-up as well. Waited for without running the window's events.
    const qsizetype tuneBytes = 600 * BytesPerMillisecond;
    const qsizetype lead = qsizetype(AlsaToneOutput::LeadMilliseconds) * BytesPerMillisecond;
    const qsizetype warmUp = qsizetype(AlsaToneOutput::WarmUpMilliseconds) * BytesPerMillisecond;
    QByteArray raw;
    QElapsedTimer waited;
    waited.start();
    while ((raw = capturedSoFar()).size() - m_heard < lead + tuneBytes && waited.elapsed() < 5000)
        QThread::msleep(10);
    QThread::msleep(200); // nothing more may come
    raw = capturedSoFar();
    const qsizetype silence = raw.size() - m_heard - tuneBytes;
    QVERIFY2(silence == lead || silence == lead + warmUp,
             qPrintable(QStringLiteral("%1 bytes before the tune").arg(silence)));
    QCOMPARE(peak(raw, m_heard, silence), 0);
    qsizetype at = m_heard + silence;
    for (const Segment &tone : tune) {
        const int expected = tone.frequency * tone.milliseconds / 1000;
        const int crossings = risingCrossings(raw, at, tone.milliseconds);
        QVERIFY2(std::abs(crossings - expected) <= 1,
                 qPrintable(QStringLiteral("%1 Hz for %2 ms: %3 rising crossings")
                                .arg(tone.frequency)
                                .arg(tone.milliseconds)
                                .arg(crossings)));
        at += qsizetype(tone.milliseconds) * BytesPerMillisecond;
    }
    QVERIFY(peak(raw, m_heard + silence, tuneBytes) > 3000);
    m_heard = raw.size();

    // On to the second question, as the follow-up would go.
    if (m_form->TimerErrou->Enabled())
        m_form->TimerErrou->Tick();
    else
        m_form->TimerAcertou->Tick();
}

void TestSoundAlsa::switchedOffWritesNothing()
{
    m_form->cmdDesligarSom->click();
    m_form->edtResp->setText("9");
    m_form->cmdAcertei->click();
    QCOMPARE(m_form->Texto->Lines(), QStringList{"Veja com calma... Tente novamente!"});
    QCOMPARE(capturedSoFar().size(), m_heard);
}

int main(int argc, char **argv)
{
    char folder[] = "/tmp/tavolim-alsa-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 1;
    }
    g_capture = QString::fromLocal8Bit(folder) + "/tunes.raw";
    {
        QFile rc(QString::fromLocal8Bit(folder) + "/.asoundrc");
        if (!rc.open(QIODevice::WriteOnly))
            return 1;
        rc.write(QStringLiteral("pcm.!default { type file slave.pcm \"null\" file \"%1\" "
                                "format \"raw\" }\n")
                     .arg(g_capture)
                     .toLocal8Bit());
    }
    setenv("HOME", folder, 1);
    unsetenv("XDG_CONFIG_HOME");

    QApplication app(argc, argv);
    TestSoundAlsa test;
    const int failures = QTest::qExec(&test, argc, argv);
    QFile::remove(g_capture);
    QFile::remove(QString::fromLocal8Bit(folder) + "/.asoundrc");
    rmdir(folder);
    return failures;
}

#include "tst_sound_alsa.moc"
