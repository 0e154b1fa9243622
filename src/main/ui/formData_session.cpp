// Start-up, shut-down, clearing and the user identity of the main window.
#include "main/ui/formData.h"

#include "main/Startup.h"
#include "main/UserFile.h"
#include "main/ui/QuickEntry.h"
#include "main/ui/formUser.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
#include "records/ui/Reports.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/ui/AddEntry.h"
#include "refdb/ui/FillCombo.h"
#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/Clock.h"
#include "support/FileHelpers.h"
#include "support/Platform.h"
#include "support/ui/ElasticWindow.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/MessageBox.h"
#include "support/ui/ScreenFit.h"
#include "support/ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace mera {

namespace {
const QString kDbFile = QStringLiteral("MERADb.mdb");

// The database the program ships, beside it: the source of each user's working copy.
QString shippedDatabase()
{
    return AppPaths::programDir() + QLatin1Char('/') + kDbFile;
}

// Runs a step once, after the window's first expose has been handled (painted).
class OnceExposed : public QObject {
public:
    OnceExposed(QWindow* window, std::function<void()> step)
        : QObject(window)
        , m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued, so that the expose that is being delivered paints first.
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_step;
};
} // namespace

bool formData::Form_Load()
{
    if (!Initialize())
        return false;
    // Records brought back from a run that did not end normally come with their own month file.
    if (!offerRecovery()) {
        MakeFileName();
        if (!m_session->UnsavedRecords())
            m_session->setSaved();
    }
    if (!m_pickersAfterShow)
        m_quick->restoreRemembered(app().DataPath, txtDate, monthInUse().FileMonth, monthInUse().fullYear());
    cboSpecies->setFocus(); // the first box of every record
    return true;
}

bool formData::Initialize()
{
    m_instance = std::make_unique<SingleInstance>();
    if (m_instance->cannotLock()) {
        MsgBox(QStringLiteral("The Lock that Keeps a Second Copy of this Program Out Cannot be Made in:") + kCrLf +
                   QDir::toNativeSeparators(AppPaths::lockDir()) + kCrLf +
                   QStringLiteral("The Folder Must be Your Own. The Program Will Now Close"),
               Buttons::Ok, QStringLiteral("Initialisation Error"), Icon::Critical);
        return false;
    }
    if (!m_instance->acquired()) {
        MsgBox(QStringLiteral("A Copy of this Program is Already Running"), Buttons::Ok,
               QStringLiteral("MERA Recorder"));
        return false;
    }
    FitToScreen();

    AppState& state = app();
    const QString documents = AppPaths::documentsDir();
    state.DataPath = GetDataPath(GetPlatform(), documents);
    // A fresh account may have no Documents folder yet; without one there is nowhere to keep records.
    if (state.DataPath.isEmpty() || !QDir().mkpath(QFileInfo(state.DataPath).path()) ||
        (!FileOrFolderExists(QString(), state.DataPath) && !QDir().mkdir(state.DataPath))) {
        MsgBox(QStringLiteral("The Folder for Your Records Cannot be Found or Created:") + kCrLf +
                   QDir::toNativeSeparators(state.DataPath.isEmpty() ? documents : state.DataPath) + kCrLf +
                   QStringLiteral("The Program Will Now Close"),
               Buttons::Ok, QStringLiteral("Initialisation Error"), Icon::Critical);
        return false;
    }

    // A save killed before its new file took the old one's place leaves its temporary file; the old
    // file is whole, so the temporary one goes (no other copy of ours can be saving now).
    removeStaleSaveFiles(state.DataPath);
    m_session->start(state.DataPath);
    connect(m_session, &RecordSession::protectionChanged, this, [](bool protecting, const QString& why) {
        reportJournalProtection(protecting, app().DataPath, why);
    });

    const FolderCaption folder = dataFolderCaption(state.DataPath);
    Label3->setText(folder.caption);
    Label3->setToolTip(folder.toolTip);

    const QString dbCopy = state.DataPath + QLatin1Char('/') + kDbFile;
    if (!FileOrFolderExists(dbCopy, QString())) {
        const QString shipped = shippedDatabase();
        if (FileOrFolderExists(shipped, QString()) && QFile::copy(shipped, dbCopy))
            QFile::setPermissions(dbCopy, QFile::permissions(dbCopy) | QFileDevice::WriteOwner);
    }

    if (FileOrFolderExists(state.DataPath + QStringLiteral("/user.con"), QString())) {
        UserInfo user;
        if (ReadUserFile(state.DataPath, user)) {
            state.CurrentUser = user;
            applyUser(QStringLiteral("MERA Recorder: "));
        } else {
            MsgBox(QStringLiteral("No User Name Loaded"), Buttons::Ok, QStringLiteral("Initialisation Error"));
            if (!askForUser())
                return false;
        }
    } else if (!askForUser()) {
        return false;
    }

    state.DbPath = dbCopy;
    if (!m_pickersAfterShow)
        fillPickers();
    txtLatin->clear();
    txtGrid->clear();

    Initialising = true;
    centreOnScreen();
    if (!m_elastic)
        m_elastic = new ElasticWindow(this);
    m_elastic->Init(this, 0);

    m_store->applyHeaderFormat(m_session->HeaderFormat());

    const QDate today = Clock::today();
    txtDate->setText(formatRecordDate(today));
    m_session->setMonth(MonthInUse::forMonth(today.month(), today.year(), txtUser->text()));
    showMonth();

    {
        const QSignalBlocker block(cboYear);
        cboYear->clear();
        for (int year = 1990; year <= today.year(); ++year)
            cboYear->addItem(QString::number(year));
    }
    cboYear->setCurrentText(QString::number(today.year())); // refills the month list
    cboMonth->clear();
    cboMonth->addItems(monthsUpTo(today.month()));
    cboMonth->setCurrentIndex(today.month() - 1);

    sizeGridColumns();
    txtComment->setText(QStringLiteral("."));
    Initialising = false;
    return true;
}

void formData::fillPickers()
{
    // Filled lists are replaced; a text typed before the lists came stays, as addToCombo keeps it.
    for (QComboBox* box : {cboSpecies, cboSite}) {
        if (box->count() > 0)
            box->clear();
    }
    m_db.reset();
    ensureDatabase(QStringLiteral("Initialisation Error"));
}

void formData::startReadingLists()
{
    m_startLists =
        std::async(std::launch::async, readReferenceLists, app().DbPath, databaseKey(), shippedDatabase());
}

bool formData::ensureDatabase(const QString& failureTitle)
{
    if (m_db)
        return true;
    ReferenceLists lists = m_startLists.valid() ? m_startLists.get()
                                                : readReferenceLists(app().DbPath, databaseKey(), shippedDatabase());
    return useReferenceLists(lists, failureTitle);
}

void formData::retryLockedDatabase()
{
    if (!m_db && m_dbLocked)
        ensureDatabase(QString());
}

bool formData::useReferenceLists(ReferenceLists& lists, const QString& failureTitle)
{
    if (!lists.db) {
        m_dbLocked = lists.locked;
        if (!failureTitle.isEmpty())
            MsgBox(lists.openError, Buttons::Ok, failureTitle, Icon::Warning);
        return false;
    }
    m_dbLocked = false;
    m_db = std::move(lists.db);
    addToCombo(lists.species, cboSpecies);
    addToCombo(lists.sites, cboSite);
    for (QComboBox* box : {cboSpecies, cboSite}) {
        if (box->currentIndex() != -1)
            box->setCurrentIndex(-1);
    }
    // One box tells of a list that could not be read.
    if (!lists.speciesRead || !lists.sitesRead) {
        m_db->setErrorText(lists.listError);
        showDatabaseError(*m_db);
    }
    m_quick->listsChanged();
    // Lists filled during start-up are followed by the start's own clearing: Form_Load restores then.
    if (m_pickersAfterShow)
        m_quick->restoreRemembered(app().DataPath, txtDate, monthInUse().FileMonth, monthInUse().fullYear());
    return true;
}

void formData::openDatabaseWhenShown()
{
    QWindow* shown = windowHandle();
    if (!shown) {
        fillPickers();
        return;
    }
    // The lists, read meanwhile on another thread, fill the pickers once the window has been painted. Keys
    // typed before then wait in the window system's queue and reach the pickers' type-ahead, in order, once
    // the lists are there.
    startReadingLists();
    auto* filter = new OnceExposed(shown, [this] { fillPickers(); });
    Q_UNUSED(filter);
}

void formData::FitToScreen()
{
    if (!m_restSize.isValid())
        m_restSize = QSize(1000, 700); // the designed size
    m_fitting = true;
    fitToScreen(this, m_restSize.expandedTo(neededSize()));
    m_fitted = size();
    m_fitting = false;
}

QSize formData::neededSize() const
{
    QSize needed = m_content->minimumSizeHint();
    needed.rheight() += menuBar()->sizeHint().height();
    if (const QStatusBar* status = findChild<QStatusBar*>(); status && status->isVisibleTo(this))
        needed.rheight() += status->sizeHint().height();
    return needed;
}

void formData::centreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    centreIn(this, screen->availableGeometry());
    FitToScreen(); // the frame, too, stays on the screen
}

void formData::cboYear_Click()
{
    const QDate today = Clock::today();
    const QSignalBlocker block(cboMonth);
    cboMonth->clear();
    if (cboYear->currentText() == QString::number(today.year()))
        cboMonth->addItems(monthsUpTo(today.month()));
    else
        cboMonth->addItems(MonthNames());
    cboMonth->setCurrentIndex(0);
}

QString formData::monthFilePath() const
{
    return m_session->monthFilePath();
}

MonthInUse formData::monthOfLists() const
{
    return MonthInUse::forMonth(cboMonth->currentIndex() + 1, cboYear->currentText().toInt(), txtUser->text());
}

void formData::MakeFileName()
{
    m_session->setMonth(monthOfLists());
    showMonth();
    if (!Initialising)
        CheckForMonthFile();
}

bool formData::FindMonthFile(QString& path)
{
    // The name found on disk, which may differ in case from the one asked for.
    path = foundFilePath(monthFilePath());
    return !path.isEmpty();
}

void formData::CheckForMonthFile()
{
    QString path;
    if (!FindMonthFile(path))
        return;
    const QString question = QStringLiteral("A File Exists for the Current Month, ") + cboMonth->currentText() +
                             QLatin1Char(' ') + cboYear->currentText() + kCrLf +
                             QStringLiteral("Do You Want to Load it Now");
    if (MsgBox(question, Buttons::YesNo, QStringLiteral("Edit Existing File")) != Answer::Yes)
        return;
    afterLoad(path, m_session->load(path));
}

void formData::ClearSession()
{
    const QString temp1 = app().DataPath + QStringLiteral("/temp1.tsv");
    const QString temp2 = app().DataPath + QStringLiteral("/temp2.tsv");
    if (!FileOrFolderExists(temp1, QString()) || !FileOrFolderExists(temp2, QString()))
        return;
    if (MsgBox(QStringLiteral("Clear Session Files"), Buttons::YesNo) == Answer::Yes) {
        DestroyFile(temp1);
        DestroyFile(temp2);
    }
}

void formData::DestroyFile(const QString& fName)
{
    const QString found = foundFilePath(fName);
    if (!found.isEmpty())
        QFile::remove(found);
}

void formData::SaveLast()
{
    if (m_session->LastSavedFile().isEmpty())
        return;
    const QString last = app().DataPath + QStringLiteral("/last.con");
    DestroyFile(last);
    writeWithRetry(last, [&] { return m_session->writeLastSaved(); });
}

void formData::ExitProgram(int& c)
{
    SaveLast();
    c = 0;
    if (m_session->quitCheck())
        return;
    switch (MsgBox(QStringLiteral("There Are Unsaved Records, Do You Wish to Save Them"), Buttons::YesNoCancel)) {
    case Answer::Yes:
        // Ending with the records unwritten would lose them: stay open when the save did not happen.
        if (saveMonthFile() != SaveResult::Saved) {
            c = 1;
            return;
        }
        return;
    case Answer::No:
        m_session->setSaved(); // dropped by choice: a clean end
        return;
    default:
        c = 1;
        return;
    }
}

void formData::closeEvent(QCloseEvent* event)
{
    if (m_closingForGood) {
        event->accept();
        return;
    }
    int c = 0;
    ExitProgram(c);
    if (c == 1) {
        event->ignore();
        return;
    }
    event->accept();
}

void formData::cmdQuit_Click()
{
    close();
}

bool formData::settleUnsavedRecords()
{
    if (!m_session->UnsavedRecords())
        return true;
    const QString question = QStringLiteral("Are You Sure You Want to Delete These Records Without Saving?") + kCrLf +
                             QStringLiteral("Yes will Clear Them Without Saving") + kCrLf +
                             QStringLiteral("No Will Save The Records & Clear The Gird") + kCrLf +
                             QStringLiteral("Cancel will Stop the Action");
    // Yes drops the records, so Enter gives Cancel.
    switch (MsgBox(question, Buttons::YesNoCancel, QStringLiteral("Confirm Delete"), Answer::Cancel)) {
    case Answer::Yes:
        m_session->dropUnsaved();
        return true;
    case Answer::No:
        // Clearing after a save that did not happen would lose the records.
        return saveMonthFile() == SaveResult::Saved;
    default:
        return false;
    }
}

void formData::cmdClear_Click()
{
    if (!settleUnsavedRecords())
        return;
    m_session->clear();
    showRecordCount();
    sizeGridColumns();
    app().OldFileLoaded = false;
    ClearSession();
}

bool formData::askForUser()
{
    // The name and caption are set before the user file is written (and its overwrite question asked).
    return mera::runUserSetup(this, m_userSetup, [this](const UserInfo&) {
               applyUser(QStringLiteral("MERA Recorder "));
           }) == UserSetupResult::Accepted;
}

void formData::mnuUser_Click()
{
    if (askForUser()) {
        cboSpecies->setFocus();
        return;
    }
    // Cancel on "User Setup" ends the program as Quit does: unsaved records are offered for saving first
    // (Cancel there returns to the window) and last.con is written.
    int c = 0;
    ExitProgram(c);
    if (c == 1)
        return;
    // Closing every window ends the program once its event loop sees the last one go.
    m_closingForGood = true;
    QApplication::closeAllWindows();
}

void formData::applyUser(const QString& captionPrefix)
{
    txtUser->setText(app().CurrentUser.UserName);
    m_session->setUser(app().CurrentUser.UserName);
    setWindowTitle(captionPrefix + txtUser->text());
}

bool formData::offerRecovery()
{
    const RecoveryOffer offer = m_session->findRecovery();
    switch (offer.kind) {
    case RecoveryOffer::None:
        return false;
    case RecoveryOffer::SetAside:
        reportJournalSetAside(offer.keptAs, offer.otherUser);
        return false;
    case RecoveryOffer::Offer:
        break;
    }
    if (!askRecovery(offer.replay)) {
        m_session->declineRecovery();
        return false;
    }
    m_session->recover(offer);
    showMonthOfFile(offer.contents.fileName);
    showMonth();
    showRecordCount();
    sizeGridColumns();
    ScrollToEnd(Grid1);
    return true;
}

} // namespace mera
