#pragma once

// A user at work on the records, as a script of steps: each step is one change through the store, or an undo
// of the last, as the main window's commands make them. The journal tests and the kill driver share it.
#include "records/FileIdentity.h"
#include "records/MonthFile.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRandomGenerator>

#include <functional>
#include <vector>

namespace mera::test {

inline const QString kScriptFile = QStringLiteral("Hart MI_March_2012.tsv");
inline const QString kScriptUser = QStringLiteral("Hart MI");

inline QStringList scriptRecord(const QString& species, const QString& comment = QStringLiteral("."))
{
    return {species,   "Latin",        "Site",         "SK1234", "55",
            "Hart MI", "Hart MI",      "05/03/2012",   "1",      "Field record / observation",
            "0",       "Not Recorded", "Not Recorded", comment};
}

// Everything a row is: its line as kept (fields past the fourteenth included) and whether it is rare.
inline QStringList wholeRows(const RecordRows& rows)
{
    QStringList out;
    for (int row = 0; row < rows.count(); ++row)
        out << rows.keptLine(row) + (rows.isRare(row) ? u"|R" : u"|");
    return out;
}

// A month file with these species, then a short line and one with a field past the fourteenth.
inline QByteArray scriptMonthFile(const QStringList& names)
{
    QByteArray bytes = RecordStore().header().join(u'\t').toLatin1();
    for (const QString& name : names)
        bytes += "\r\n" + scriptRecord(name).join(u'\t').toLatin1();
    bytes += "\r\nShort\tline\r\nLong (R)\t" + scriptRecord("x").mid(1).join(u'\t').toLatin1() + "\textra\r\n";
    return bytes;
}

class ScriptedUser {
public:
    // journal null: the same steps on the store alone (saves change no row).
    ScriptedUser(RecordStore& store, RecordJournal* journal, const QString& dataPath)
        : m_store(store)
        , m_journal(journal)
        , m_data(dataPath)
    {}

    QString file; // the file the records stand for

    void load(const QString& path)
    {
        readRecordFile(m_store, path);
        file = path;
        if (m_journal)
            m_journal->markClean(path, FileIdentity::ofFile(path), kScriptFile);
    }

    // "a X": add X; "e N text": edit row N's comment; "d N": delete row N; "u": undo; "s": save.
    void step(const QString& op)
    {
        const QStringList words = op.split(u' ');
        const QChar kind = op[0];
        // After a restart the undo history is gone, so a later step may name a row that is not there.
        if ((kind == u'e' || kind == u'd') && words[1].toInt() >= m_store.count())
            return;
        if (kind == u'a') {
            const QString name = words.mid(1).join(u' ');
            m_store.append(scriptRecord(name), name.contains(QStringLiteral("(R)")));
            m_undo.push_back([this] { m_store.removeAt(m_store.count() - 1); });
        } else if (kind == u'e') {
            const int row = words[1].toInt();
            const QString old = m_store.field(row, 13);
            m_store.setField(row, 13, words.mid(2).join(u' '));
            m_undo.push_back([this, row, old] { m_store.setField(row, 13, old); });
        } else if (kind == u'd') {
            const int row = words[1].toInt();
            const QString line = m_store.keptLine(row);
            const bool rare = m_store.isRare(row);
            m_store.removeAt(row);
            m_undo.push_back([this, row, line, rare] { m_store.insertRecordLine(row, line, rare); });
        } else if (kind == u'u') {
            if (!m_undo.empty()) {
                m_undo.back()();
                m_undo.pop_back();
            }
        } else if (kind == u's' && m_journal) {
            if (file.isEmpty())
                file = m_data + u'/' + kScriptFile;
            m_journal->noteSaving(file, savedFileIdentity(m_store));
            if (SaveRecords(m_store, file) == SaveResult::Saved)
                m_journal->markClean(file, FileIdentity::ofFile(file), kScriptFile);
        }
    }

    // A step a user might take next: mostly adds, then edits, deletes and undos, now and then a save.
    QString randomStep(QRandomGenerator& random) const
    {
        const int roll = int(random.bounded(100));
        const int rows = m_store.count();
        if (roll < 35 || rows == 0)
            return QStringLiteral("a bird %1%2").arg(random.bounded(1000)).arg(roll % 7 == 0 ? " (R)" : "");
        if (roll < 55)
            return QStringLiteral("e %1 seen %2").arg(random.bounded(rows)).arg(random.bounded(1000));
        if (roll < 75)
            return QStringLiteral("d %1").arg(random.bounded(rows));
        if (roll < 95)
            return QStringLiteral("u");
        return QStringLiteral("s");
    }

private:
    RecordStore& m_store;
    RecordJournal* m_journal;
    QString m_data;
    std::vector<std::function<void()>> m_undo;
};

// What a start after a kill would bring back: the journal replayed on its base file when that file still
// holds what it held; with no journal (or a save that reached the disk), what the month file holds.
inline QStringList recoveredRows(const QString& dataPath, JournalReplay* out = nullptr,
                                 JournalContents* read = nullptr)
{
    JournalContents contents;
    const JournalRead result = RecordJournal::read(RecordJournal::journalPath(dataPath), contents);
    RecordStore base;
    if (result == JournalRead::Missing || (result == JournalRead::Read && RecordJournal::savedSince(contents))) {
        const QString file = dataPath + u'/' + kScriptFile;
        if (QFile::exists(file))
            readRecordFile(base, file);
        return wholeRows(base.rows());
    }
    if (result != JournalRead::Read)
        return {QStringLiteral("damaged")};
    const bool haveBase = !contents.baseFile.isEmpty() &&
                          FileIdentity::ofFile(contents.baseFile).sameContent(contents.base) &&
                          readRecordFile(base, contents.baseFile);
    JournalReplay replay = RecordJournal::replay(contents, haveBase ? &base.rows() : nullptr);
    const QStringList rows = wholeRows(replay.rows);
    if (out)
        *out = std::move(replay);
    if (read)
        *read = contents;
    return rows;
}

} // namespace mera::test
