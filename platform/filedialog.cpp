#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <deque>

namespace pf {

namespace {

bool g_scripted = false;
std::deque<FileChoice> g_answers;
QList<FileDialogRecord> g_dialogs;

FileChoice chosen(QString path, const QString& defaultExtension)
{
    if (!defaultExtension.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + defaultExtension;
    return {1, path, QFileInfo(path).fileName()};
}

FileChoice ask(bool save, const QString& title, const QString& defaultExtension, const QString& filter)
{
    const QStringList filters = fileFilters(filter);
    if (g_scripted) {
        g_dialogs.append({save, title, defaultExtension, filters});
        if (g_answers.empty())
            return {};
        FileChoice answer = g_answers.front();
        g_answers.pop_front();
        return answer.result == 1 ? chosen(answer.path, defaultExtension) : answer;
    }
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {-1, {}, {}};
    return chosen(files.first(), defaultExtension);
}

} // namespace

QStringList fileFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(u',');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty() || pattern.isEmpty())
            continue;
        const QString inParentheses = u'(' + pattern + u')';
        out << (description.contains(inParentheses) ? description : description + u' ' + inParentheses);
    }
    return out;
}

FileChoice getFileOpenName(const QString& title, const QString& defaultExtension, const QString& filter)
{
    return ask(false, title, defaultExtension, filter);
}

FileChoice getFileSaveName(const QString& title, const QString& defaultExtension, const QString& filter)
{
    return ask(true, title, defaultExtension, filter);
}

void FileDialogScript::enable(bool on) { g_scripted = on; }
void FileDialogScript::choose(const QString& path) { g_answers.push_back({1, path, {}}); }
void FileDialogScript::cancel() { g_answers.push_back({0, {}, {}}); }
void FileDialogScript::fail() { g_answers.push_back({-1, {}, {}}); }

QList<FileDialogRecord> FileDialogScript::take()
{
    QList<FileDialogRecord> out;
    out.swap(g_dialogs);
    return out;
}

void FileDialogScript::clear()
{
    g_answers.clear();
    g_dialogs.clear();
}

} // namespace pf
