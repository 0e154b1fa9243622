// The session's operations on real files: what each writes, what it leaves for the window to ask, and what a
// start after a kill brings back.
#include "records/Backups.h"
#include "records/ChangeScript.h"
#include "records/RecordSession.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace mera;

namespace {
const QString kUser = test::kScriptUser;

QByteArray monthFile(const QStringList& names)
{
    QByteArray bytes = RecordStore().header().join(u'\t').toLatin1() + "\r\n";
    for (const QString& name : names)
        bytes += test::scriptRecord(name).join(u'\t').toLatin1() + "\r\n";
    return bytes;
}

// A session at work in a fresh data folder on the March file.
struct Fixture {
    Fixture()
        : data(env.makeDataPath())
        , march(data + u'/' + test::kScriptFile)
    {
        session.start(data);
        session.setUser(kUser);
        session.setMonth(MonthInUse::forMonth(3, 2012, kUser));
    }
    void add(const QString& species) { session.store().append(test::scriptRecord(species), false); }
    QString journal() const { return RecordJournal::journalPath(data); }
    SaveOutcome::Status save(SaveMode mode = SaveMode::Replace)
    {
        return session.save(session.planSave(), mode).status;
    }

    test::TestEnv env;
    QString data;
    QString march;
    RecordSession session;
};

// What a start in another data folder, given this folder's journal, brings back: the journal's records when it
// offers them, otherwise those of the file the records stood for.
QStringList recoveredElsewhere(const RecordSession& killed)
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    QFile::copy(RecordJournal::journalPath(killed.dataPath()), RecordJournal::journalPath(data));
    RecordSession next;
    next.start(data);
    next.setUser(kUser);
    const RecoveryOffer offer = next.findRecovery();
    if (offer.kind == RecoveryOffer::Offer) {
        next.recover(offer);
        if (!next.UnsavedRecords())
            return {QStringLiteral("recovered records not unsaved")};
        return test::wholeRows(next.store().rows());
    }
    RecordStore file;
    if (!killed.standsFor().isEmpty())
        readRecordFile(file, killed.standsFor());
    return test::wholeRows(file.rows());
}
} // namespace

class tst_recordsession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAddSave();
    void saveIntoAFileNotItsOwn_data();
    void saveIntoAFileNotItsOwn();
    void fileChangedOnDiskSinceLoad();
    void clearAfterLoad();
    void emptiedGridReplacesItsFile();
    void useThisMonthDropsUnsaved();
    void openByHandTakesTheFilesMonth();
    void unsavedFollowsTheChanges();
    void recoveryAfterAKillAtEachStep_data();
    void recoveryAfterAKillAtEachStep();
    void quitCheck();
};

void tst_recordsession::openAddSave()
{
    Fixture f;
    test::TestEnv::writeFile(f.march, monthFile({"Robin", "Wren"}));
    const OpenOutcome opened = f.session.load(f.march);
    QVERIFY(opened.read);
    QCOMPARE(f.session.store().count(), 2);
    QCOMPARE(f.session.standsFor(), f.march);
    QCOMPARE(f.session.LoadedFile(), f.march);
    QVERIFY(!f.session.UnsavedRecords());
    QVERIFY(!QFile::exists(f.journal())); // a load writes no journal

    f.add("Kite");
    QVERIFY(f.session.UnsavedRecords());
    QVERIFY(QFile::exists(f.journal()));
    const SavePlan plan = f.session.planSave();
    QVERIFY(plan.exists);
    QVERIFY(!plan.mustAsk); // its own file, unchanged since the load
    const SaveOutcome saved = f.session.save(plan, SaveMode::Replace);
    QCOMPARE(saved.status, SaveOutcome::Saved);
    QCOMPARE(saved.written, 3);
    QCOMPARE(test::TestEnv::readFile(f.march), monthFile({"Robin", "Wren", "Kite"}));
    QCOMPARE(test::TestEnv::readFile(backupPath(f.data, test::kScriptFile, 1)), monthFile({"Robin", "Wren"}));
    QVERIFY(!f.session.UnsavedRecords());
    QCOMPARE(f.session.LastSavedFile(), f.march);
    QVERIFY(!QFile::exists(f.journal()));

    // Saved again with another record: still its own file, so no question.
    f.add("Owl");
    QVERIFY(!f.session.planSave().mustAsk);
    QCOMPARE(f.save(), SaveOutcome::Saved);
    QCOMPARE(test::TestEnv::readFile(f.march), monthFile({"Robin", "Wren", "Kite", "Owl"}));
    QVERIFY(f.session.writeLastSaved());
    QCOMPARE(test::TestEnv::readFile(f.data + "/last.con"), QDir::toNativeSeparators(f.march).toLatin1() + "\r\n");
}

void tst_recordsession::saveIntoAFileNotItsOwn_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("Add") << "Add" << monthFile({"Robin", "Wren", "Kite"}) << 3 << false;
    QTest::newRow("Replace") << "Replace" << monthFile({"Wren", "Kite"}) << 2 << false;
    QTest::newRow("Cancel") << "Cancel" << monthFile({"Robin", "Wren"}) << 2 << true;
}

void tst_recordsession::saveIntoAFileNotItsOwn()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    QFETCH(bool, unsaved);
    Fixture f;
    const QByteArray before = monthFile({"Robin", "Wren"});
    test::TestEnv::writeFile(f.march, before);
    f.add("Wren"); // already in the file: Add keeps one
    f.add("Kite");
    const SavePlan plan = f.session.planSave();
    QVERIFY(plan.exists);
    QVERIFY(plan.mustAsk);
    QCOMPARE(test::TestEnv::readFile(f.march), before); // asking writes nothing
    if (answer != "Cancel") {
        const SaveOutcome saved = f.session.save(plan, answer == "Add" ? SaveMode::Add : SaveMode::Replace);
        QCOMPARE(saved.status, SaveOutcome::Saved);
        QCOMPARE(saved.written, count);
        QCOMPARE(saved.merged, answer == "Add");
        // The version it replaced is kept.
        QCOMPARE(test::TestEnv::readFile(backupPath(f.data, test::kScriptFile, 1)), before);
        QCOMPARE(f.session.standsFor(), f.march);
        QVERIFY(!f.session.planSave().mustAsk); // its own file from now on
    }
    QCOMPARE(test::TestEnv::readFile(f.march), file);
    QCOMPARE(f.session.store().count(), count);
    QCOMPARE(f.session.UnsavedRecords(), unsaved);
    QCOMPARE(QFile::exists(f.journal()), unsaved);
}

void tst_recordsession::fileChangedOnDiskSinceLoad()
{
    Fixture f;
    test::TestEnv::writeFile(f.march, monthFile({"Robin"}));
    QVERIFY(f.session.load(f.march).read);
    // Another program writes a file of the same size: only its content tells.
    const QByteArray theirs = monthFile({"Rook!"});
    QCOMPARE(theirs.size(), monthFile({"Robin"}).size());
    test::TestEnv::writeFile(f.march, theirs);
    QFile written(f.march);
    QVERIFY(written.open(QIODevice::ReadWrite));
    QVERIFY(written.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    written.close();
    f.add("Kite");
    const SavePlan plan = f.session.planSave();
    QVERIFY(plan.mustAsk);
    QCOMPARE(f.session.save(plan, SaveMode::Add).status, SaveOutcome::Saved);
    QCOMPARE(test::TestEnv::readFile(f.march), monthFile({"Rook!", "Robin", "Kite"}));
    QCOMPARE(test::TestEnv::readFile(backupPath(f.data, test::kScriptFile, 1)), theirs);
}

void tst_recordsession::clearAfterLoad()
{
    Fixture f;
    const QByteArray bytes = monthFile({"Robin", "Wren"});
    test::TestEnv::writeFile(f.march, bytes);
    QVERIFY(f.session.load(f.march).read);
    f.add("Kite");
    f.session.clear();
    QCOMPARE(f.session.store().count(), 0);
    QCOMPARE(f.session.store().header(), RecordStore().header());
    QVERIFY(f.session.standsFor().isEmpty());
    QVERIFY(f.session.LoadedFile().isEmpty());
    QVERIFY(!f.session.UnsavedRecords());
    QVERIFY(!QFile::exists(f.journal()));
    // Nothing to save, and the file the grid held is left as it was.
    const SavePlan plan = f.session.planSave();
    QVERIFY(plan.nothingToSave);
    QCOMPARE(f.session.save(plan, SaveMode::Replace).status, SaveOutcome::Empty);
    QCOMPARE(test::TestEnv::readFile(f.march), bytes);
    QCOMPARE(f.session.findRecovery().kind, RecoveryOffer::None);
}

void tst_recordsession::emptiedGridReplacesItsFile()
{
    Fixture f;
    test::TestEnv::writeFile(f.march, monthFile({"Robin"}));
    QVERIFY(f.session.load(f.march).read);
    f.session.store().removeAt(0);
    QVERIFY(f.session.UnsavedRecords()); // its record is still in the file
    const SavePlan plan = f.session.planSave();
    QVERIFY(!plan.nothingToSave);
    QVERIFY(!plan.mustAsk);
    QCOMPARE(f.session.save(plan, SaveMode::Replace).status, SaveOutcome::Saved);
    QCOMPARE(test::TestEnv::readFile(f.march), monthFile({}));
    QVERIFY(!f.session.UnsavedRecords());
}

void tst_recordsession::useThisMonthDropsUnsaved()
{
    Fixture f;
    const QByteArray bytes = monthFile({"Robin"});
    test::TestEnv::writeFile(f.march, bytes);
    QVERIFY(f.session.load(f.march).read);
    f.add("Kite");
    QVERIFY(f.session.UnsavedRecords());
    // The window has asked and the user let them go.
    f.session.dropUnsaved();
    const MonthInUse april = MonthInUse::forMonth(4, 2012, kUser);
    f.session.useMonth(april);
    QCOMPARE(f.session.month().fileName, april.fileName);
    QCOMPARE(f.session.monthFilePath(), f.data + u'/' + april.fileName);
    QCOMPARE(f.session.store().count(), 0);
    QVERIFY(f.session.standsFor().isEmpty());
    QVERIFY(f.session.LoadedFile().isEmpty());
    QVERIFY(!f.session.UnsavedRecords());
    QCOMPARE(test::TestEnv::readFile(f.march), bytes);
    QCOMPARE(f.session.findRecovery().kind, RecoveryOffer::None); // nothing is offered after a kill

    // The new month's records go to its own file, with no question.
    f.add("Owl");
    const SavePlan plan = f.session.planSave();
    QVERIFY(!plan.exists);
    QCOMPARE(f.session.save(plan, SaveMode::Replace).status, SaveOutcome::Saved);
    QCOMPARE(test::TestEnv::readFile(f.data + u'/' + april.fileName), monthFile({"Owl"}));
    QCOMPARE(test::TestEnv::readFile(f.march), bytes);
}

void tst_recordsession::openByHandTakesTheFilesMonth()
{
    Fixture f;
    const QString may = f.data + "/Hart MI_May_2013.tsv";
    test::TestEnv::writeFile(may, monthFile({"Swift"}));
    f.add("Kite");
    f.session.dropUnsaved();
    const OpenOutcome opened = f.session.open(may);
    QVERIFY(opened.read);
    QCOMPARE(f.session.month().FileMonth, 5);
    QCOMPARE(f.session.month().fullYear(), 2013);
    QCOMPARE(f.session.monthFilePath(), may);
    QCOMPARE(f.session.store().count(), 1);
    QCOMPARE(f.session.store().field(0, 0), QStringLiteral("Swift"));
    QCOMPARE(f.session.standsFor(), may);
    QVERIFY(!f.session.UnsavedRecords());

    // A file that holds no records is not stood for, but counts as the one loaded.
    const QString broken = f.data + "/Hart MI_June_2013.tsv";
    test::TestEnv::writeFile(broken, QByteArray(5000, '\0'));
    QVERIFY(!f.session.open(broken).read);
    QVERIFY(f.session.standsFor().isEmpty());
    QCOMPARE(f.session.LoadedFile(), broken);
    QCOMPARE(f.session.month().FileMonth, 6);
}

void tst_recordsession::unsavedFollowsTheChanges()
{
    Fixture f;
    // A fresh grid: an add makes it unsaved, its undo does not.
    f.add("Robin");
    QVERIFY(f.session.UnsavedRecords());
    f.session.store().removeAt(0);
    f.session.undone();
    QVERIFY(!f.session.UnsavedRecords());
    // A deletion that empties a set of unsaved records leaves it unsaved: it can be undone.
    f.add("Robin");
    f.session.store().removeAt(0);
    QVERIFY(f.session.UnsavedRecords());
    // An edit of a loaded record.
    test::TestEnv::writeFile(f.march, monthFile({"Robin"}));
    QVERIFY(f.session.load(f.march).read);
    QVERIFY(!f.session.UnsavedRecords());
    f.session.store().setField(0, 13, "seen");
    QVERIFY(f.session.UnsavedRecords());
}

void tst_recordsession::recoveryAfterAKillAtEachStep_data()
{
    QTest::addColumn<QStringList>("script");
    const auto row = [](const char* name, const QString& script) { QTest::newRow(name) << script.split(u','); };
    // l: load March; a X: add; e N X: comment of row N; d N: delete; s: save (Replace, or Add when asked);
    // c: clear; m: use April; o: open May by hand.
    row("open, add, save", "l,a Kite,e 0 seen,s,a Owl,d 1");
    row("fresh grid saved into a file not its own", "a Kite,a Robin,s,a Owl");
    row("clear after load", "l,a Kite,c,a Owl,s");
    row("use this month with unsaved records", "l,a Kite,m,a Owl,s,a Teal");
    row("save, then more", "l,d 0,a n1,s,a n2,d 0,e 0 z");
    row("opened by hand", "a Kite,o,a Swift,s,e 0 x");
}

void tst_recordsession::recoveryAfterAKillAtEachStep()
{
    QFETCH(QStringList, script);
    Fixture f;
    test::TestEnv::writeFile(f.march, monthFile({"Robin", "Wren"}));
    test::TestEnv::writeFile(f.data + "/Hart MI_May_2013.tsv", monthFile({"Swift", "Swallow"}));
    f.session.setSaved();
    for (const QString& step : script) {
        const QStringList words = step.split(u' ');
        const QString rest = words.mid(1).join(u' ');
        switch (step[0].unicode()) {
        case 'l':
            QVERIFY(f.session.load(f.march).read);
            break;
        case 'a':
            f.add(rest);
            break;
        case 'e':
            f.session.store().setField(words[1].toInt(), 13, words.mid(2).join(u' '));
            break;
        case 'd':
            f.session.store().removeAt(words[1].toInt());
            break;
        case 's': {
            const SavePlan plan = f.session.planSave();
            QCOMPARE(f.session.save(plan, plan.mustAsk ? SaveMode::Add : SaveMode::Replace).status,
                     SaveOutcome::Saved);
            break;
        }
        case 'c':
            f.session.dropUnsaved();
            f.session.clear();
            break;
        case 'm':
            f.session.dropUnsaved();
            f.session.useMonth(MonthInUse::forMonth(4, 2012, kUser));
            break;
        case 'o':
            f.session.dropUnsaved();
            QVERIFY(f.session.open(f.data + "/Hart MI_May_2013.tsv").read);
            break;
        }
        // Killed here: a new start brings back what the user had, no more and no less.
        QCOMPARE(recoveredElsewhere(f.session), test::wholeRows(f.session.store().rows()));
    }
}

void tst_recordsession::quitCheck()
{
    Fixture f;
    QVERIFY(f.session.quitCheck());
    f.add("Kite");
    QVERIFY(QFile::exists(f.journal()));
    QVERIFY(!f.session.quitCheck()); // unsaved: the window asks
    QVERIFY(QFile::exists(f.journal()));
    f.session.setSaved(); // the user let them go
    QVERIFY(!QFile::exists(f.journal()));
    QVERIFY(f.session.quitCheck());
    QVERIFY(f.session.writeLastSaved()); // no save: nothing to name
    QVERIFY(!QFile::exists(f.data + "/last.con"));
}

QTEST_GUILESS_MAIN(tst_recordsession)
#include "tst_recordsession.moc"
