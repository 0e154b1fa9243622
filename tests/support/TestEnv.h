#pragma once

#include <QDateTime>
#include <QTemporaryDir>

namespace mera::test {

// A fresh world for one test: Documents, program folder and lock folder in a temporary folder,
// the clock fixed, the program-wide state reset. Everything is put back on destruction.
class TestEnv {
public:
    explicit TestEnv(const QDateTime& now = QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + QStringLiteral("/Documents"); }
    QString programDir() const { return m_dir.path() + QStringLiteral("/program"); }
    QString dataPath() const { return documents() + QStringLiteral("/MERA DB Records"); }
    // Puts the built shipped database and the settings file that holds its key into the program folder.
    void installShippedDb() const;
    // Makes the data folder and sets it as the program's (as start-up would).
    QString makeDataPath();
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir m_dir;
};

} // namespace mera::test
