#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace mera {

class ElasticWindow;
class RecordFindModel;
class RecordStore;
class RecordTableModel;

// The record viewer: lists the record files of the data folder, shows one read-only and copies its
// records to the clipboard. It never writes a file, and holds none open: a file is read whole and closed.
class formView : public QDialog {
    Q_OBJECT
public:
    // dataPath: the folder whose record files are listed, and where File > Open starts.
    explicit formView(const QString& dataPath, QWidget* parent = nullptr);
    ~formView() override;

    // Opens the viewer over the main window and waits until it is closed.
    static void showViewer(const QString& dataPath, QWidget* parent);

    QString File1Path() const { return m_folder; }
    QString LoadedFile() const { return m_loaded; }
    RecordStore& Records() { return *m_store; }
    RecordFindModel* FindModel() const { return m_find; }

    // Reads the file into the grid. False, with the grid as it was, when it cannot be read.
    bool LoadFile(const QString& path);

public Q_SLOTS:
    void File1_Click(QListWidgetItem* item);
    void mnuOpen_Click();
    void mnuCopyS_Click();
    void mnuCopyAll_Click();
    void mnuCopyAllH_Click();
    void mnuExit_Click();
    void cmdDone_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Controls are private: tests reach them by objectName.
    QMenuBar* menuBar = nullptr;
    QListWidget* File1 = nullptr;
    QTableView* Grid1 = nullptr;
    QLabel* Label1 = nullptr; // the record count; "shown of total" while a find text is set
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdDone = nullptr;
    QMenu* mnuPop = nullptr;

    void Form_Load();
    void Form_Resize();
    void buildWindow();
    void buildMenus();
    void fillFileList();
    void markLoadedFile();
    void showRecordCount();

    std::unique_ptr<RecordStore> m_store;
    RecordTableModel* m_model = nullptr;
    RecordFindModel* m_find = nullptr;
    ElasticWindow* m_elastic = nullptr;
    bool m_loading = false; // no resizing work while the window is set up
    bool m_placed = false;
    QString m_folder;
    QString m_loaded;
};

} // namespace mera
