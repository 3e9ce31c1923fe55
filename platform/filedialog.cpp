/*
 * Runs the file dialogs, or answers them from a queue in scripted mode, and returns the outcome as
 * a FileChoice. Both public getters go through ask(), and a picked path is finished by chosen()
 * whether it came from a dialog or a script. One shared icon provider is set on the dialogs made
 * here; FileViewsByName sets it on models that already exist and, through an application-wide
 * event filter, on dialogs that Qt opens.
 */
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <deque>

namespace pf {

namespace {

bool g_scripted = false;
std::deque<FileChoice> g_answers;
QList<FileDialogRecord> g_dialogs;

// The using declaration keeps the base's icon(IconType) visible, which the override would
// otherwise hide; the last fallback, icon(File), needs it.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir()) // a folder's icon reads no file
            return QFileIconProvider::icon(info);
        const QMimeType mime = byName(info);
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType mime = byName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static QMimeType byName(const QFileInfo& info)
    {
        // MatchExtension looks at the name only, so the file is not opened.
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

NameOnlyIconProvider* g_icons = nullptr;

void freeIcons()
{
    delete g_icons;
    // Reset so that a later nameOnlyIcons() builds a new provider instead of returning a deleted
    // one.
    g_icons = nullptr;
}

// A dialog of Qt's own, never the desktop's, whose views ask our provider.
void byNameOnly(QFileDialog& dialog)
{
    // Set before the provider, as a native dialog has no Qt view to give it to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&nameOnlyIcons());
}

FileChoice chosen(QString path, const QString& defaultExtension)
{
    // With "txt" as the default, "/d/report" becomes "/d/report.txt", while "/d/report.csv" has a
    // suffix and stays as it is.
    if (!defaultExtension.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + defaultExtension;
    return {1, path, QFileInfo(path).fileName()};
}

FileChoice ask(bool save, const QString& title, const QString& defaultExtension, const QString& filter)
{
    const QStringList filters = fileFilters(filter);
    if (g_scripted) {
        // Recorded before an answer is looked for, so a dialog that finds the queue empty is on
        // record too.
        g_dialogs.append({save, title, defaultExtension, filters});
        if (g_answers.empty())
            return {};
        FileChoice answer = g_answers.front();
        g_answers.pop_front();
        return answer.result == 1 ? chosen(answer.path, defaultExtension) : answer;
    }
    QFileDialog dialog(QApplication::activeWindow(), title);
    byNameOnly(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The dialog adds the extension itself, so its question about overwriting is about the final
    // name; chosen() then finds a suffix and adds nothing.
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
    // "Text, *.txt, All (*.*), *.*" gives "Text (*.txt)" and "All (*.*)", the second unchanged as
    // it already shows its pattern. A last part without a partner is ignored, and a pair with an
    // empty half is dropped without shifting the pairs after it.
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

QAbstractFileIconProvider& nameOnlyIcons()
{
    if (!g_icons) {
        g_icons = new NameOnlyIconProvider;
        // Qt calls this when the application object is destroyed, so the icons are freed then and
        // not during static destruction.
        qAddPostRoutine(freeIcons);
    }
    return *g_icons;
}

FileViewsByName::FileViewsByName(QObject* root)
    : m_nativeWas(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
{
    // A desktop's own dialog runs in this process too, and reads files as it likes.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (root)
        for (QFileSystemModel* model : root->findChildren<QFileSystemModel*>())
            model->setIconProvider(&nameOnlyIcons());
    qApp->installEventFilter(this);
}

FileViewsByName::~FileViewsByName()
{
    qApp->removeEventFilter(this);
    // Puts back the value found at construction rather than clearing it, so nested instances work
    // as long as they are destroyed in reverse order.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, m_nativeWas);
}

bool FileViewsByName::eventFilter(QObject* watched, QEvent* event)
{
    // Polished before it is first shown, so before its folder's listing arrives.
    if (event->type() == QEvent::Polish)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            byNameOnly(*dialog);
    // False lets the event go on to the dialog, which still has to be polished.
    return false;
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
bool FileDialogScript::enabled() { return g_scripted; }
// The name stays empty here; chosen() works it out from the path when the answer is used.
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
    // Scripted mode itself stays as it was; only the waiting answers and the record go.
    g_answers.clear();
    g_dialogs.clear();
}

} // namespace pf
