#include "records/ui/RecordCommands.h"

#include "records/RecordStore.h"

namespace mera {

AddRecordCommand::AddRecordCommand(RecordStore* store, const QStringList& fields, bool rare)
    : QUndoCommand(QStringLiteral("Add Record"))
    , m_store(store)
    , m_fields(fields)
    , m_rare(rare)
{}

void AddRecordCommand::redo()
{
    m_row = m_store->count();
    m_store->append(m_fields, m_rare);
}

void AddRecordCommand::undo()
{
    m_store->removeAt(m_row);
}

DeleteRecordCommand::DeleteRecordCommand(RecordStore* store, int row)
    : QUndoCommand(QStringLiteral("Delete Record"))
    , m_store(store)
    , m_row(row)
    , m_line(store->keptLine(row))
    , m_rare(store->isRare(row))
{}

void DeleteRecordCommand::redo()
{
    m_store->removeAt(m_row);
}

void DeleteRecordCommand::undo()
{
    m_store->insertRecordLine(m_row, m_line, m_rare);
}

SetFieldCommand::SetFieldCommand(RecordStore* store, int row, RecordField field, const QString& text,
                                 const QString& what)
    : QUndoCommand(what)
    , m_store(store)
    , m_row(row)
    , m_col(int(field))
    , m_old(store->field(row, field))
    , m_new(text)
{}

void SetFieldCommand::redo()
{
    m_store->setField(m_row, m_col, m_new);
}

void SetFieldCommand::undo()
{
    m_store->setField(m_row, m_col, m_old);
}

} // namespace mera
