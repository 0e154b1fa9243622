#include "datepicker/ui/formCal.h"

#include "datepicker/clsCalendar.h"
#include "datepicker/ui/CalendarPicture.h"
#include "entry/DateCheck.h"
#include "support/AppState.h"
#include "support/Clock.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QBoxLayout>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace mera {

namespace {

constexpr int kFirstYear = 1990;

QFont arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

formCal::formCal(int mainMonthIndex, const QString& mainMonthText, const QString& mainYearText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formCal"));
    setWindowTitle(QStringLiteral("Date Picker"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Select the Month and Year and the click the Day. Then Press Ok to exit & insert the new date."));
    Label1->setFont(arial(9.75));

    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    cboMonth->setFont(arial(9.75));

    cboYear = new QComboBox(this);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    cboYear->setFont(arial(9.75));

    picCalendar = new CalendarPicture(this);
    picCalendar->setObjectName(QStringLiteral("picCalendar"));
    picCalendar->setFont(arial(8.25));

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setFont(arial(8.25));

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(arial(8.25));

    // The window is the size its contents need, the picture the size of the calendar's drawing (Form_Load).
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(cboMonth, 2);
    pickers->addStretch(1);
    pickers->addWidget(cboYear, 1);
    layout->addLayout(pickers);
    layout->addWidget(picCalendar, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    cboMonth->setAccessibleName(QStringLiteral("Month"));
    cboYear->setAccessibleName(QStringLiteral("Year"));
    picCalendar->setAccessibleName(QStringLiteral("Calendar"));
    picCalendar->setAccessibleDescription(Label1->text());

    // The keys reach the days at once: arrows choose, Enter presses Ok.
    cmdOk->setDefault(true);
    picCalendar->setFocus();

    // Selections made from code run the same behaviour as a user's choice.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, &formCal::cboMonth_Click);
    connect(cboYear, &QComboBox::currentIndexChanged, this, &formCal::cboYear_Click);
    connect(cmdOk, &QPushButton::clicked, this, &formCal::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formCal::cmdCancel_Click);

    Form_Load(mainMonthIndex, mainMonthText, mainYearText);
}

formCal::~formCal()
{
    picCalendar->setCalendar(nullptr);
}

void formCal::Form_Load(int mainMonthIndex, const QString& mainMonthText, const QString& mainYearText)
{
    m_oCalendar = new clsCalendar(this);
    connect(m_oCalendar, &clsCalendar::DateClicked, this, &formCal::m_oCalendar_DateClicked);
    picCalendar->setCalendar(m_oCalendar);
    m_oCalendar->SelectDay(Clock::now());
    m_sDate.clear();
    m_oCalendar->RefreshCalendar();

    // The picture holds the drawing with the same margin all round, so the day grid fills it.
    const QRect last = m_oCalendar->CellRect(clsCalendar::kCells - 1);
    const int margin = m_oCalendar->GridLeft();
    picCalendar->setFixedSize(pixels(last.right() + 1 + margin) + 2 * picCalendar->frameWidth(),
                              pixels(last.bottom() + 1 + margin) + 2 * picCalendar->frameWidth());
    adjustSize();

    const QScreen* screen = parent() ? parentWidget()->screen() : QDialog::screen();
    if (screen)
        centreIn(this, screen->geometry());

    const QDate today = Clock::today();
    const bool currentYear = mainYearText == QString::number(today.year());
    {
        // Filling is not a choice: both lists start with nothing selected.
        const QSignalBlocker blockYear(cboYear);
        const QSignalBlocker blockMonth(cboMonth);
        for (int year = kFirstYear; year <= today.year(); ++year)
            cboYear->addItem(QString::number(year));
        const int lastMonth = currentYear ? today.month() : 12;
        for (int month = 1; month <= lastMonth; ++month)
            cboMonth->addItem(MonthNames().at(month - 1));
        cboYear->setCurrentIndex(-1);
        cboMonth->setCurrentIndex(-1);
    }
    if (currentYear) {
        cboYear->setCurrentIndex(today.year() - kFirstYear);
        cboMonth->setCurrentText(QStringLiteral("January"));
    } else {
        cboYear->setCurrentIndex(mainYearText.toInt() - kFirstYear);
    }

    if (mainMonthIndex + 1 == today.month()) {
        m_oCalendar->SelectDay(Clock::now());
        cboMonth->setCurrentIndex(today.month() - 1);
    } else {
        cboMonth->setCurrentText(mainMonthText);
    }
    m_oCalendar->RefreshCalendar();
}

void formCal::cboMonth_Click()
{
    if (cboMonth->currentIndex() < 0)
        return;
    m_oCalendar->setShownMonth(cboMonth->currentIndex() + 1);
    m_oCalendar->RefreshCalendar();
}

void formCal::cboYear_Click()
{
    if (cboYear->currentIndex() < 0)
        return;
    m_oCalendar->setShownYear(cboYear->currentText().toShort());
    m_oCalendar->RefreshCalendar();
}

void formCal::m_oCalendar_DateClicked(int, const QDateTime&, int)
{
    for (const DayInfoRef& day : m_oCalendar->SelectedDays())
        m_sDate = day->DateTime().toString(kRecordDateFormat);
}

void formCal::cmdOk_Click()
{
    if (m_sDate.isEmpty()) {
        MsgBox(QStringLiteral("No Date Has Been Selected!"), Buttons::Ok, kDataEntryError);
        return;
    }
    // Today passes: its midnight is not later than the current moment.
    if (QDate::fromString(m_sDate, kRecordDateFormat).startOfDay() <= Clock::now()) {
        close();
        return;
    }
    MsgBox(QStringLiteral("Selected Date is In the Future!") + kCrLf + QStringLiteral("Please Try Again"), Buttons::Ok,
           kDataEntryError);
}

void formCal::cmdCancel_Click()
{
    m_bCancel = true;
    close();
}

bool formCal::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_bCancel = false;
    return QDialog::event(event);
}

void formCal::closeEvent(QCloseEvent* event)
{
    if (!m_bCancel) {
        if (m_sDate.isEmpty() || m_sDate.size() != 10) {
            MsgBox(QStringLiteral("No Date Has Been Selected"), Buttons::Ok, kDataEntryError);
            event->ignore();
            return;
        }
        app().PickedDate = m_sDate;
        m_bPassedBack = true;
    }
    event->accept();
}

void formCal::reject()
{
    close();
}

QString formCal::openFromMainWindow(QWidget* parent, const QString& currentText, int mainMonthIndex,
                                    const QString& mainMonthText, const QString& mainYearText)
{
    const QString remembered = currentText;
    app().CalendarOpen = true;
    // The press that opened the picker must not stay with the date box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    bool passedBack = false;
    {
        formCal window(mainMonthIndex, mainMonthText, mainYearText, parent);
        window.exec();
        passedBack = window.m_bPassedBack;
    }
    app().CalendarOpen = false;
    // PickedDate keeps an earlier pick, which must not replace a date typed since: Cancel changes nothing.
    return passedBack ? app().PickedDate : remembered;
}

} // namespace mera
