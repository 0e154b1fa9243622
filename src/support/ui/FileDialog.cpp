#include "support/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace mera {

namespace {
OpenDialogHandler& fileDialogHandler()
{
    static OpenDialogHandler handler;
    return handler;
}
SaveDialogHandler& saveHandlerSlot()
{
    static SaveDialogHandler handler;
    return handler;
}
} // namespace

QString qtFilterFromPairs(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QString ShowOpenDialog(const QString& initialFolder, const QString& filter, const QString& defaultExtension)
{
    Q_UNUSED(defaultExtension); // an Open dialog only picks existing files, so no extension is ever added
    const QString qtFilter = qtFilterFromPairs(filter);
    if (const auto& handler = fileDialogHandler())
        return handler(initialFolder, qtFilter);
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open"), initialFolder, qtFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

OpenDialogHandler setOpenDialogHandler(OpenDialogHandler handler)
{
    return std::exchange(fileDialogHandler(), std::move(handler));
}

QString ShowSaveDialog(const QString& suggestedPath, const QString& filter)
{
    const QString qtFilter = qtFilterFromPairs(filter);
    if (const auto& handler = saveHandlerSlot())
        return handler(suggestedPath, qtFilter);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Save As"), suggestedPath,
                                        qtFilter);
}

SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler)
{
    return std::exchange(saveHandlerSlot(), std::move(handler));
}

} // namespace mera
