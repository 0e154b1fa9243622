#pragma once

#include <QStringList>
#include <QUndoCommand>

namespace mera {

class RecordStore;
enum class RecordField;

// The record changes a user can take back with Undo. Each one works on the store alone, so the grid
// and the full records follow it together.
class AddRecordCommand : public QUndoCommand {
public:
    AddRecordCommand(RecordStore* store, const QStringList& fields, bool rare);
    void redo() override;
    void undo() override;

private:
    RecordStore* m_store;
    QStringList m_fields;
    bool m_rare;
    int m_row = -1;
};

class DeleteRecordCommand : public QUndoCommand {
public:
    DeleteRecordCommand(RecordStore* store, int row);
    void redo() override;
    void undo() override;

private:
    RecordStore* m_store;
    int m_row;
    QString m_line; // as kept, so that taking the deletion back restores it exactly
    bool m_rare;
};

class SetFieldCommand : public QUndoCommand {
public:
    SetFieldCommand(RecordStore* store, int row, RecordField field, const QString& text, const QString& what);
    void redo() override;
    void undo() override;

private:
    RecordStore* m_store;
    int m_row;
    int m_col;
    QString m_old;
    QString m_new;
};

} // namespace mera
