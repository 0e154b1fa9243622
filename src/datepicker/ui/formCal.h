#pragma once

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace mera {

class CalendarPicture;
class clsCalendar;

// The date picker: a month calendar with month and year lists. A clicked day is passed back as
// "dd/mm/yyyy" in app().PickedDate when the window closes other than by Cancel.
class formCal : public QDialog {
    Q_OBJECT
public:
    // The main window's month list position (0 = January) and text, and its year list text.
    formCal(int mainMonthIndex, const QString& mainMonthText, const QString& mainYearText, QWidget* parent = nullptr);
    ~formCal() override;

    // The whole opening from the main window's date box: shows the picker modally with app().CalendarOpen
    // set, and returns the text the date box should show afterwards: the picked date, or the text it had.
    static QString openFromMainWindow(QWidget* parent, const QString& currentText, int mainMonthIndex,
                                      const QString& mainMonthText, const QString& mainYearText);

    clsCalendar* Calendar() const { return m_oCalendar; }
    // The date clicked so far, "dd/mm/yyyy", or empty.
    QString PickedText() const { return m_sDate; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape goes through the same closing rules as the close box.
    void reject() override;

private:
    void Form_Load(int mainMonthIndex, const QString& mainMonthText, const QString& mainYearText);
    void cboMonth_Click();
    void cboYear_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void m_oCalendar_DateClicked(int Button, const QDateTime& dtDateClicked, int iPos);

    QLabel* Label1;
    QComboBox* cboMonth;
    QComboBox* cboYear;
    CalendarPicture* picCalendar;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    clsCalendar* m_oCalendar = nullptr;
    QString m_sDate;
    bool m_bCancel = false;
    bool m_bPassedBack = false; // this opening passed a date back
};

} // namespace mera
