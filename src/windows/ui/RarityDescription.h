#pragma once

#include "records/RarityReport.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace mera {

// A short window for describing a rarity: the record's facts shown, boxes for the other observers, the
// conditions and the description. "Save and Copy" writes the report to a text file beside the month file
// and puts it on the clipboard, for the society's report form.
class RarityDescription : public QDialog {
    Q_OBJECT
public:
    // Runs the window for report; the path of the file written, or empty when it was closed without.
    static QString describe(QWidget* parent, const RarityReport& report, const QString& monthFilePath);

private:
    RarityDescription(QWidget* parent, const RarityReport& report, const QString& monthFilePath);
    void save();

    RarityReport m_report;
    QString m_monthFilePath;
    QString m_saved;
    QLineEdit* txtOthers;
    QLineEdit* txtConditions;
    QPlainTextEdit* txtDescription;
};

} // namespace mera
