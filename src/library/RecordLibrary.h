#pragma once

#include "library/LibraryRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFileSystemWatcher;

namespace mera {

// One record of the library: which file, which row of it.
struct RecordRef {
    int file = 0;
    int row = 0;
    friend bool operator==(const RecordRef&, const RecordRef&) = default;
};

// A species as the records name it. Names that differ only in case, in a "(R)" mark or in the blanks
// around them are one species; an unverified name ("**") stays a species of its own, not countable.
struct LibrarySpecies {
    QString name;  // as the reference list spells it when it knows the name, else as first met
    QString taxon; // the first record's scientific name
    QByteArray key; // the folded name
    int listRank = -1; // place in the reference list; -1 when the list does not know the name
    bool unverified = false;
    bool countable() const { return !unverified && listRank >= 0; }
};

struct LibrarySite {
    QString name; // as first met, without a trailing "**"
    QByteArray key;
};

// A month file left out, and why, for the user to read.
struct FileNotRead {
    QString name;
    QString reason;
    qint64 size = 0; // as it was when it was tried, so that an unchanged file is not tried again
    QDateTime modified;
    quint64 fileId = 0;
};

// Every month file of the data folder, read through the month-file reader and indexed by species, site and
// date. The files stay the only truth: everything here is rebuilt from them and nothing is ever written.
class RecordLibrary : public QObject {
    Q_OBJECT
public:
    // What each record is known by, worked out once as its file is read.
    struct Entry {
        int species = 0;
        int site = 0;
        int day = 0;      // Julian day of the record's date; 0 when the date does not read
        int quantity = 0; // the number seen; 0 when it does not read
        int gridRef = 0;  // the grid reference as written, numbered across the library (gridRefText)
    };
    struct File {
        QString name;
        QString path;
        qint64 size = 0;
        QDateTime modified;
        quint64 fileId = 0; // a save replaces a file by a new one: a new id even at the same size and time
        int year = 0; // from the name
        int month = 0;
        LibraryRows rows;
        std::vector<Entry> entries; // one per row
    };

    explicit RecordLibrary(QObject* parent = nullptr);
    ~RecordLibrary() override;

    // The reference list's species names in their order (the British List order); names it does not hold
    // are not countable. With no list given, every verified name counts and the order is alphabetical.
    void setSpeciesOrder(const QStringList& names);

    // Reads every month file of the folder. The files read are listed by name.
    void load(const QString& folder);
    // Reads again the files that changed since, drops those that went and adds new ones. True, and
    // changed() emitted, when anything changed: whoever refreshed it, everyone who shows it follows.
    bool refresh();
    // Follows the folder: a file saved, added or removed is read again at once.
    void watchFolder(bool on);

    const QString& folder() const { return m_folder; }
    const std::vector<std::unique_ptr<File>>& files() const { return m_files; }
    const File& file(int i) const { return *m_files[size_t(i)]; }
    const std::vector<FileNotRead>& filesNotRead() const { return m_notRead; }
    const std::vector<LibrarySpecies>& species() const { return m_species; }
    const std::vector<LibrarySite>& sites() const { return m_sites; }
    int recordCount() const;
    // The bytes of all the files read.
    qint64 byteCount() const;

    const Entry& entry(RecordRef r) const { return file(r.file).entries[size_t(r.row)]; }
    QString field(RecordRef r, RecordField f) const { return file(r.file).rows.field(r.row, int(f)); }
    // The species whose name folds to this one's; -1 when no record names it.
    int findSpecies(const QString& name) const;
    int findSite(const QString& name) const;
    // A grid reference as the records write it (Windows-1252), by its number in Entry::gridRef.
    const QByteArray& gridRefText(int gridRef) const { return m_gridRefs[size_t(gridRef)]; }
    int gridRefCount() const { return int(m_gridRefs.size()); }
    // Years with records, oldest first.
    QList<int> years() const;

    // Alphabetical places of the species and sites, for sorting.
    const std::vector<int>& speciesAlphaRank() const { return m_speciesAlpha; }
    const std::vector<int>& siteAlphaRank() const { return m_siteAlpha; }

    // Calls f(RecordRef, const Entry&) for every record, in file order.
    template <typename F> void forEachRecord(F&& f) const
    {
        for (size_t fi = 0; fi < m_files.size(); ++fi) {
            const std::vector<Entry>& entries = m_files[fi]->entries;
            for (size_t r = 0; r < entries.size(); ++r)
                f(RecordRef{int(fi), int(r)}, entries[r]);
        }
    }

    // "05/03/2012" as a Julian day; 0 when the date does not read.
    static int dayOf(QByteArrayView date);
    // A field's Windows-1252 bytes as the rows keep them; a row read through a byte-order mark is converted
    // into scratch.
    static QByteArrayView fieldView(const RecordRows& rows, int row, int col, QByteArray& scratch);
    static QByteArrayView fieldView(const LibraryRows& rows, int row, int col, QByteArray& scratch);
    // Windows-1252 letters to small letters: ASCII and the accented capitals.
    static unsigned char foldByte(unsigned char c)
    {
        return ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ? c + 0x20 : c;
    }
    // Species and site names fold to these keys.
    static QByteArray speciesKey(QByteArrayView name, bool* unverified = nullptr);
    static QByteArray siteKey(QByteArrayView name);

Q_SIGNALS:
    void changed();

private:
    struct Listed {
        QString name;
        QString path;
        qint64 size;
        QDateTime modified;
        quint64 fileId;
    };
    std::vector<Listed> listFolder() const;
    struct Reading;
    // Reads one file into room (its share of a block read for several files) or a buffer of its own, and
    // numbers its species, sites and grid references as the file spells them; safe on any thread. A file
    // left out gets the reason instead.
    static void readFile(Reading& reading, const QByteArray& block, char* room);
    // Numbers the names of a file read across the library, in the order the files are listed: the names
    // come out as if every record had been read one by one.
    std::unique_ptr<File> adopt(Reading& reading);
    int internSpecies(QByteArrayView name, QByteArrayView taxon, const LibraryRows& rows, int row);
    int internSite(QByteArrayView name);
    void rankNames();
    void rebuildIndexes();
    void followFolder();

    QString m_folder;
    std::vector<std::unique_ptr<File>> m_files; // by name
    std::vector<FileNotRead> m_notRead;
    std::vector<LibrarySpecies> m_species;
    std::vector<LibrarySite> m_sites;
    std::vector<int> m_speciesAlpha;
    std::vector<int> m_siteAlpha;
    QHash<QByteArray, int> m_speciesByBytes; // exact bytes as met (the quick path)
    QHash<QByteArray, int> m_speciesByKey;
    QHash<QByteArray, int> m_siteByBytes;
    QHash<QByteArray, int> m_siteByKey;
    std::vector<QByteArray> m_gridRefs;
    QHash<QByteArray, int> m_gridRefByBytes;
    QHash<QByteArray, int> m_listRank; // folded reference names
    QStringList m_listNames;
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_refreshQueued = false;
    bool m_ranksStale = false;
};

} // namespace mera
