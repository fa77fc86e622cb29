// The window system's clock: two of its times compare the shorter way round
// the X server's 32-bit clock, and where the program cannot ask the window
// system its time (Wayland), the clock is followed from the time stamps of
// the input events the program reads.
#include "platform/WindowSystem.h"

#include <QTest>

using WindowSystem::FollowedClock;
using WindowSystem::Stamp;

namespace {

// An input event stamped `stamp`, read at `read` on the monotonic clock.
struct Lido
{
    quint64 stamp;
    qint64 read;
};

}

Q_DECLARE_METATYPE(QList<Lido>)

class tst_WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    // A time plus some ms against another time: which comes first, either
    // way, and across the wrap of the 32-bit clock.
    void a_time_comes_before_another_the_shorter_way_round_data()
    {
        QTest::addColumn<quint64>("tempo");
        QTest::addColumn<quint64>("mais");
        QTest::addColumn<quint64>("outro");
        QTest::addColumn<bool>("antes");
        QTest::newRow("a ms earlier") << quint64(1000) << quint64(0) << quint64(1001) << true;
        QTest::newRow("a ms later") << quint64(1001) << quint64(0) << quint64(1000) << false;
        QTest::newRow("the same time") << quint64(5000) << quint64(0) << quint64(5000) << false;
        QTest::newRow("the reading time added") << quint64(5000) << quint64(600) << quint64(5601) << true;
        QTest::newRow("just before the wrap, just after") << quint64(0xFFFFFFF0) << quint64(0) << quint64(0x10) << true;
        QTest::newRow("just after the wrap, just before") << quint64(0x10) << quint64(0) << quint64(0xFFFFFFF0) << false;
        QTest::newRow("added across the wrap, a key after it")
            << quint64(0xFFFFFE00) << quint64(600) << quint64(0x60) << true;
        QTest::newRow("added across the wrap, a key before it")
            << quint64(0xFFFFFE00) << quint64(600) << quint64(0x50) << false;
    }

    void a_time_comes_before_another_the_shorter_way_round()
    {
        QFETCH(quint64, tempo);
        QFETCH(quint64, mais);
        QFETCH(quint64, outro);
        QFETCH(bool, antes);
        QCOMPARE((Stamp(tempo) + mais).before(Stamp(outro)), antes);
    }

    // The followed clock's time at a moment of the monotonic clock, after
    // the events it read: the monotonic clock's own before any; else the
    // stamp of the event read soonest after it was stamped, plus the time
    // since it was read.
    void the_followed_clock_runs_from_the_event_read_soonest_after_its_stamp_data()
    {
        QTest::addColumn<QList<Lido>>("lidos");
        QTest::addColumn<qint64>("em");
        QTest::addColumn<quint64>("hora");
        QTest::newRow("no event read yet") << QList<Lido>{} << qint64(5000) << quint64(5000);
        QTest::newRow("an event read at once") << QList<Lido>{{90000, 1000}} << qint64(1500) << quint64(90500);
        QTest::newRow("one read a second late after it (a job read none)")
            << QList<Lido>{{90000, 1000}, {91000, 3000}} << qint64(4000) << quint64(93000);
        QTest::newRow("one read sooner after its stamp than the first")
            << QList<Lido>{{90000, 1000}, {92000, 2500}} << qint64(3000) << quint64(92500);
        QTest::newRow("a stamp just before the wrap") << QList<Lido>{{0xFFFFFF00, 1000}} << qint64(1512)
                                                       << quint64(0x100);
    }

    void the_followed_clock_runs_from_the_event_read_soonest_after_its_stamp()
    {
        QFETCH(QList<Lido>, lidos);
        QFETCH(qint64, em);
        QFETCH(quint64, hora);
        FollowedClock relogio;
        for (const Lido &lido : lidos)
            relogio.read(Stamp(lido.stamp), lido.read);
        QCOMPARE(relogio.at(em).ms(), hora);
    }
};

QTEST_GUILESS_MAIN(tst_WindowSystem)
#include "tst_WindowSystem.moc"
