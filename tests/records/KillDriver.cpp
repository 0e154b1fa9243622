// A child for tst_killrecovery: works on the records at random (adds, edits, deletes, undos, saves) with the
// crash journal following, until it is killed. After each step it prints the step's number.
#include "records/ChangeScript.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString data = QString::fromLocal8Bit(argv[1]);
    QRandomGenerator random(quint32(std::atoi(argv[2])));
    mera::RecordStore store;
    mera::RecordJournal journal(data);
    journal.setUser(mera::test::kScriptUser);
    journal.follow(&store);
    mera::test::ScriptedUser user(store, &journal, data);
    if (std::atoi(argv[3]))
        user.load(data + u'/' + mera::test::kScriptFile);
    else
        journal.markClean(QString(), mera::FileIdentity(), mera::test::kScriptFile);
    for (int step = 1; step <= 10000; ++step) {
        user.step(user.randomStep(random));
        std::printf("%d\n", step);
        std::fflush(stdout);
    }
    return 0;
}
