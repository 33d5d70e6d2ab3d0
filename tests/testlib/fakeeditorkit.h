/*
 * Provides in-memory editors whose behaviour a test steers with switches and observes through
 * public counters and lists. The factory copies its switches into a new document and wraps that in
 * an editor, while a duplicate gets the same document through the shared pointer. Documents do
 * read and write real files, so opening, saving and reloading can be checked on disk as well as in
 * the recorded calls.
 */
#pragma once

#include <core/editormanager/ieditor.h>
#include <core/editormanager/ieditorfactory.h>
#include <core/idocument.h>

#include <utils/filesaver.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

// Editors, documents and factories of a pretend editor plugin. They keep
// their base classes' meta-objects, so the header needs no moc.
namespace TestLib {

// What the documents of one factory do; each switch fails or limits one step.
struct FakeEditorSwitches
{
    bool duplicateSupported = false;
    QStringList cannotHandleSuffixes;  // open gives CannotHandle for these
    bool readFails = false;            // open gives ReadFailed
    bool shouldAutoSave = false;
    bool readOnly = false;             // isFileReadOnly, whatever the disk says
    Core::IDocument::ReloadBehavior reloadPolicy = Core::IDocument::AskBeforeReload;
    bool ownReloadPolicy = false;      // reloadPolicy replaces IDocument's default
};

class FakeDocument : public Core::IDocument
{
public:
    explicit FakeDocument(const FakeEditorSwitches &switches = {}, Core::Id id = "Fake.Editor")
        : m_switches(switches)
    {
        setId(id);
        setMimeType(QLatin1String("text/plain"));
    }

    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override
    {
        // Counts attempts, so opens that fail below are included.
        ++openCount;
        // The suffix comes from the nominal name, not from the file really read. This check
        // precedes readFails, so a document with both switches answers CannotHandle.
        const QString suffix = QFileInfo(fileName).suffix();
        if (m_switches.cannotHandleSuffixes.contains(suffix))
            return OpenResult::CannotHandle;
        if (m_switches.readFails) {
            *errorString = QLatin1String("Fake read failure.");
            return OpenResult::ReadFailed;
        }
        // The two names differ when an auto-save copy is restored: the contents come from
        // realFileName, but the document takes fileName as its path.
        QFile file(realFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            *errorString = file.errorString();
            return OpenResult::ReadFailed;
        }
        contents = file.readAll();
        readFrom = realFileName;
        setFilePath(Utils::FileName::fromString(fileName));
        return OpenResult::Opened;
    }

    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        // An empty name means saving to the document's current path.
        const QString target = fileName.isEmpty() ? filePath().toString() : fileName;
        Utils::FileSaver saver(target);
        saver.write(contents);
        // The saver collects errors from opening and writing too, so this one check covers the
        // whole save.
        if (!saver.finalize(errorString))
            return false;
        // An auto-save writes a side copy: the document must keep its own path and stay modified,
        // or the user's unsaved changes would count as saved.
        if (autoSave)
            return true;
        setFilePath(Utils::FileName::fromString(target));
        setModified(false);
        return true;
    }

    // Leaves the modified flag alone; a test that wants a dirty document calls setModified(true)
    // as well.
    bool setContents(const QByteArray &newContents) override
    {
        contents = newContents;
        return true;
    }

    bool isFileReadOnly() const override
    {
        return m_switches.readOnly || IDocument::isFileReadOnly();
    }

    QString defaultPath() const override { return filePath().toFileInfo().absolutePath(); }
    QString suggestedFileName() const override { return filePath().fileName(); }
    bool shouldAutoSave() const override { return m_switches.shouldAutoSave; }
    bool isModified() const override { return m_modified; }
    bool isSaveAsAllowed() const override { return true; }

    ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const override
    {
        // Noted before the policy is chosen, so the question is recorded whichever branch answers
        // it. The list is mutable because this method is const.
        askedTriggers.append(trigger);
        if (m_switches.ownReloadPolicy)
            return m_switches.reloadPolicy;
        return IDocument::reloadBehavior(trigger, type);
    }

    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override
    {
        // Recorded even when nothing is read afterwards, so a test sees ignored changes and
        // removals too.
        reloads.append({flag, type});
        // Keeps the contents in memory; for a removed file there is nothing to read.
        if (flag == IgnoreChange || type == FileRemoved)
            return true;
        QFile file(filePath().toString());
        if (!file.open(QIODevice::ReadOnly)) {
            *errorString = file.errorString();
            return false;
        }
        contents = file.readAll();
        return true;
    }

    // Emits changed() only on a real change of state, so setting the same value twice signals once
    // at most.
    void setModified(bool modified)
    {
        if (m_modified == modified)
            return;
        m_modified = modified;
        emit changed();
    }

    QByteArray contents;
    QString readFrom;  // the file open read, an auto-save copy or the file itself
    int openCount = 0;
    QList<QPair<ReloadFlag, ChangeType>> reloads;
    mutable QList<ChangeTrigger> askedTriggers;  // each reloadBehavior question

private:
    FakeEditorSwitches m_switches;
    bool m_modified = false;
};

// Duplicates share the document; the last editor on it deletes it.
class FakeEditor : public Core::IEditor
{
public:
    explicit FakeEditor(const QSharedPointer<FakeDocument> &document)
        : m_document(document)
    {
        setWidget(new QWidget);
        // Uses the id that the document's constructor has set, so the context matches the id given
        // by the factory.
        setContext(Core::Context(document->id()));
    }
    ~FakeEditor() override
    {
        delete m_widget.data();
        delete m_toolBar.data();
    }

    Core::IDocument *document() override { return m_document.data(); }
    FakeDocument *fakeDocument() const { return m_document.data(); }

    // The copy shares the document and the duplicate setting, but its line and column start at 0.
    Core::IEditor *duplicate() override
    {
        auto copy = new FakeEditor(m_document);
        copy->setDuplicateSupported(duplicateSupported());
        return copy;
    }

    QByteArray saveState() const override
    {
        return QByteArray::number(m_line) + ':' + QByteArray::number(m_column);
    }

    bool restoreState(const QByteArray &state) override
    {
        const QList<QByteArray> parts = state.split(':');
        // Any other number of parts is refused with the position unchanged. Parts that are no
        // numbers are not refused: toInt() makes them 0.
        if (parts.size() != 2)
            return false;
        m_line = parts.at(0).toInt();
        m_column = parts.at(1).toInt();
        return true;
    }

    int currentLine() const override { return m_line; }
    int currentColumn() const override { return m_column; }
    void gotoLine(int line, int column, bool centerLine) override
    {
        Q_UNUSED(centerLine)
        m_line = line;
        m_column = column;
    }

    QWidget *toolBar() override
    {
        // Created on first use. The guarded pointer turns null if someone else deletes the widget,
        // so the destructor does not delete it twice and a later call makes a new one.
        if (!m_toolBar)
            m_toolBar = new QWidget;
        return m_toolBar;
    }

private:
    QSharedPointer<FakeDocument> m_document;
    QPointer<QWidget> m_toolBar;
    int m_line = 0;
    int m_column = 0;
};

class FakeEditorFactory : public Core::IEditorFactory
{
public:
    explicit FakeEditorFactory(Core::Id id = "Fake.Editor",
                               const QStringList &mimeTypes = {QLatin1String("text/plain")},
                               const FakeEditorSwitches &switches = {})
        : switches(switches)
    {
        setId(id);
        setDisplayName(id.toString());
        setMimeTypes(mimeTypes);
    }

    Core::IEditor *createEditor() override
    {
        // The document stores its own copy of the switches, so changing the factory's afterwards
        // leaves open documents as they were.
        auto editor = new FakeEditor(QSharedPointer<FakeDocument>::create(switches, id()));
        editor->setDuplicateSupported(switches.duplicateSupported);
        ++createdCount;
        return editor;
    }

    FakeEditorSwitches switches;  // taken by the editors created afterwards
    int createdCount = 0;
};

// A small file for the fake editors to open; empty path when it cannot be written.
inline QString writeEditorFile(const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Opening for writing empties an existing file, so calling this again with the same name
    // resets its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write("contents\n") < 0)
        return QString();
    return path;
}

} // namespace TestLib
