#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mera {

inline const QString kAddNewSite = QStringLiteral("Add New Site");
inline const QString kAddNewSpecies = QStringLiteral("Add New Species");

// The two-field window for a new site (name, grid reference) or a new species (vernacular and
// Latin names). The caller sets DlgCap, runs exec() and reads Field1, Field2 and app().DlgCancelled.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    QString DlgCap; // kAddNewSite or kAddNewSpecies: the mode and the caption
    QString Field1; // site name as typed, or the vernacular name in proper case
    QString Field2; // grid reference or Latin name, as typed

    QLabel* lbl[2] = {};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* lblWarn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void setVisible(bool visible) override;

public Q_SLOTS:
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    int Text1_KeyPress(int keyAscii);
    int Text2_KeyPress(int keyAscii);

    int DlgMode = 0; // 1 adding a site, 2 adding a species
};

// The first letter of every word a capital, all other letters small ("song thrush" -> "Song Thrush").
QString properCase(const QString& text);

} // namespace mera
