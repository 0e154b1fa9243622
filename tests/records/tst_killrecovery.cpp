// Kills a copy of the record keeping at random moments while it adds, edits, deletes, undoes and saves, and
// checks that what a start would bring back is what the user had: the records after the last step it
// finished, or after the one it was in.
#include "records/ChangeScript.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QTest>
#include <QThread>

using namespace mera;

class tst_killrecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recoveryBringsBackWhatTheUserHad();
};

void tst_killrecovery::recoveryBringsBackWhatTheUserHad()
{
    constexpr int kKills = 200;
    QRandomGenerator random(20120305);
    const QByteArray original = test::scriptMonthFile({"f1", "f2", "f3"});
    int withJournal = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        test::TestEnv env;
        const QString data = env.makeDataPath();
        const bool loaded = kill % 2 == 1;
        if (loaded)
            test::TestEnv::writeFile(data + u'/' + test::kScriptFile, original);
        QProcess child;
        child.start(QStringLiteral(MERA_KILL_DRIVER), {data, QString::number(kill), QString::number(int(loaded))});
        QVERIFY(child.waitForStarted());
        // Killed after a number of steps and a moment more, so that some kills land inside a step.
        const int steps = 1 + int(random.bounded(16));
        QByteArray out;
        while (out.count('\n') < steps && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        QThread::usleep(random.bounded(3000));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        out += child.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        const int done = lines.last().toInt();
        QVERIFY2(done >= steps, out.constData());

        // The same steps on a store alone.
        RecordStore store;
        if (loaded)
            store.replaceRecords(parseRecordFile(original).rows);
        test::ScriptedUser user(store, nullptr, data);
        QRandomGenerator same{quint32(kill)};
        for (int step = 0; step < done; ++step)
            user.step(user.randomStep(same));
        const QStringList finished = test::wholeRows(store.rows());
        user.step(user.randomStep(same));
        const QStringList inStep = test::wholeRows(store.rows());

        const QStringList back = test::recoveredRows(data);
        if (back != finished && back != inStep) {
            qWarning("kill %d after step %d", kill, done);
            QFile kept(RecordJournal::journalPath(data));
            if (kept.open(QIODevice::ReadOnly))
                qWarning("journal:\n%s", kept.readAll().constData());
            QFile month(data + u'/' + test::kScriptFile);
            if (month.open(QIODevice::ReadOnly))
                qWarning("month file:\n%s", month.readAll().constData());
            QCOMPARE(back, finished);
        }
        withJournal += QFile::exists(RecordJournal::journalPath(data));
    }
    QVERIFY(withJournal > kKills / 2); // most kills left unsaved changes to bring back
}

QTEST_GUILESS_MAIN(tst_killrecovery)
#include "tst_killrecovery.moc"
