#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace mera {

class RecordLibrary;
class RecordStore;

// Whether a record just added to the grid puts its species on the year list or the life list, counted over
// every month file of the data folder and the records in the grid, as My Records would count them once
// saved. The counts follow each change of the grid, so asking costs a few look-ups however many records
// there are. The files are looked at again when the grid moves on (a clear, a load, another month), not
// while it is in use: the program writes beside them at every Add, and while the grid stands for a file
// its own copy does not count anyway.
class NewSpeciesIndex : public QObject {
    Q_OBJECT
public:
    enum class News {
        Nothing,      // the species was already on the year list
        NewForYear,   // first of its year, but on the life list before
        NewForLife,   // first of all
        NotCountable, // unverified ("**"), or a name the reference list does not hold
    };

    explicit NewSpeciesIndex(const RecordStore& grid, QObject* parent = nullptr);
    ~NewSpeciesIndex() override;

    // The reference list's species names; an empty list counts every verified name, as My Records does.
    void setSpeciesOrder(const QStringList& names);
    // The data folder whose month files count. They are read at the first load() or question.
    void setFolder(const QString& folder);
    // The month file the grid's records came from, or were last saved to: the grid holds its records, so
    // its copy on disk is left out. Asked at each question, so the caller keeps one truth.
    void setGridFile(std::function<QString()> gridFile) { m_gridFile = std::move(gridFile); }
    // Starts reading the folder's month files, on a thread of its own, when they are not read yet: years of
    // them take a while, which the first question then waits for only if it comes before they are read.
    void load();

    // What the grid's record of this species (as field 1 holds it, "**" and all) on this date ("dd/mm/yyyy")
    // brought, the record being in the grid already.
    News newsOfAdded(const QString& species, const QString& date);

    // The library of the folder's month files, read once for both: My Records shows it (and follows the
    // folder with it) rather than reading the same files again. Waits for the reading if it is under way;
    // null when no folder is set.
    std::shared_ptr<RecordLibrary> library();

private:
    struct Counts {
        int files = 0;
        int grid = 0;
    };
    // The species' place in the counts; -1 when it is not countable.
    // Takes the library once read (waiting for it if need be) and follows its folder from then on.
    void adoptLibrary();
    int idOf(QByteArrayView vernacular);
    int idOfKey(const QByteArray& key);
    void countGridRow(int row, int step);
    void countGridRows(int first, int last, int step);
    void count(int id, int day, int step, bool inGrid);
    void recountGrid();
    void recountFiles();
    void forgetCounts();
    static qint64 yearKey(int id, int year) { return (qint64(id) << 16) | qint64(year); }

    const RecordStore& m_grid;
    std::shared_ptr<RecordLibrary> m_library;
    std::future<std::shared_ptr<RecordLibrary>> m_reading;
    QString m_folder;
    std::function<QString()> m_gridFile;
    QString m_countedWithout;         // the grid file left out when the files were last counted
    QSet<QByteArray> m_listed;        // the reference list's names, folded
    QHash<QByteArray, int> m_ids;     // folded name to place
    QHash<QByteArray, int> m_byBytes; // field 1's bytes as met to place (or -1), the quick path
    std::vector<Counts> m_total;
    QHash<qint64, Counts> m_byYear;
    bool m_filesStale = true;
    bool m_gridStale = true;
};

} // namespace mera
