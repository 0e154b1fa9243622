#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mera {

inline const QString kAddNewSite = QStringLiteral("Add New Site");
inline const QString kAddNewSpecies = QStringLiteral("Add New Species");

// What the two-field window gave back. Field1 and Field2 are filled only by OK.
struct DialogResult {
    enum class Closed {
        otherwise, // the title-bar close box: the caller's Cancel mark stays as it was
        byOk,
        byCancel,
    };
    Closed closed = Closed::otherwise;
    QString Field1; // site name as typed, or the vernacular name in proper case
    QString Field2; // grid reference or Latin name, as typed
};

// The two-field window for a new site (name, grid reference) or a new species (vernacular and
// Latin names). DlgCap (kAddNewSite or kAddNewSpecies) is the mode and the caption.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(const QString& DlgCap, QWidget* parent = nullptr);

    // Shows the window modally and returns how it was closed and what was accepted.
    static DialogResult ask(const QString& DlgCap, QWidget* parent = nullptr);

    // Emptied each time the window opens; read once it has closed.
    const DialogResult& result() const { return m_result; }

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
    int Text2_KeyPress(int keyAscii, qsizetype length);

    const QString DlgCap;
    int DlgMode = 0; // 1 adding a site, 2 adding a species
    DialogResult m_result;

    QLabel* lbl[2] = {};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* lblWarn = nullptr;
    QLabel* lblGridInfo = nullptr; // what Text2's reference names, while adding a site
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The first letter of every word a capital, all other letters small ("song thrush" -> "Song Thrush"); the
// rarity mark "(R)" keeps its capital.
QString properCase(const QString& text);

} // namespace mera
