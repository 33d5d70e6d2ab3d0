/*
 * Ties together a resource file's model, the document that loads and saves it, and the widget that
 * edits it and holds the undo history. The ResourceEditorW constructor makes the connections: a
 * step in the history arms auto-save, the history's clean state drives the model's dirty flag, a
 * save marks the history clean and a load empties it. While open() and save() switch file names
 * and flags, m_blockDirtyChanged holds back changed(); every way out of them lowers it again.
 */
#include "resourceeditorw.h"

#include "resourceeditorplugin.h"
#include "qrceditor/qrceditor.h"
#include "qrceditor/resourcefile.h"

#include <core/actionmanager/commandbutton.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <utils/imagecache.h>
#include <utils/tempfilesaver.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>

namespace ResourceEditor::Internal {

ResourceEditorDocument::ResourceEditorDocument(QObject *parent)
    : Core::IDocument(parent), m_model(new RelativeResourceModel(this))
{
    setId("Qt4.ResourceEditor");
    setMimeType(QLatin1String("application/vnd.qt.xml.resource"));
    connect(m_model, &ResourceModel::dirtyChanged, this, &ResourceEditorDocument::dirtyChanged);
}

Core::IDocument::OpenResult ResourceEditorDocument::open(QString *errorString,
                                                         const QString &fileName,
                                                         const QString &realFileName)
{
    m_blockDirtyChanged = true;
    // An auto-saved copy is read in the place of the file.
    m_model->setFileName(realFileName);
    const OpenResult result = m_model->reload();
    if (result != OpenResult::Opened) {
        if (errorString)
            *errorString = m_model->errorMessage();
        m_blockDirtyChanged = false;
        emit loaded(false);
        return result;
    }
    // Also points the model back at fileName, so that after reading an auto-saved copy the next
    // save goes to the file itself.
    setFilePath(Utils::FileName::fromString(fileName));
    m_blockDirtyChanged = false;
    // Two different names mean that an auto-saved copy was read, so the document starts out
    // modified. reload() passes the same name twice and ends up unmodified.
    m_model->setDirty(fileName != realFileName);
    m_shouldAutoSave = false;
    // Comes last because the history's handler asks isModified(), which has to be settled by then.
    emit loaded(true);
    return OpenResult::Opened;
}

// An empty name means the document's own path; with neither there is nothing to write to. The
// model writes to its current file name, so that name is switched for the write and put back on
// failure or after an auto-save.
bool ResourceEditorDocument::save(QString *errorString, const QString &name, bool autoSave)
{
    const Utils::FileName oldPath = filePath();
    const QString target = name.isEmpty() ? oldPath.toString() : name;
    if (target.isEmpty())
        return false;
    m_blockDirtyChanged = true;
    m_model->setFileName(target);
    if (!m_model->save()) {
        if (errorString)
            *errorString = m_model->errorMessage();
        m_model->setFileName(oldPath.toString());
        m_blockDirtyChanged = false;
        return false;
    }
    m_shouldAutoSave = false;
    // The copy is written but the file is still out of date: the model gets its name and dirty
    // flag back, and saved() is not emitted, so the history keeps its old clean position.
    if (autoSave) {
        m_model->setFileName(oldPath.toString());
        m_model->setDirty(true);
        m_blockDirtyChanged = false;
        return true;
    }
    // After a save under a new name the document goes on with that name.
    setFilePath(Utils::FileName::fromString(target));
    m_blockDirtyChanged = false;
    emit saved();
    emit changed();
    return true;
}

bool ResourceEditorDocument::setContents(const QByteArray &contents)
{
    // The model reads from files only through its file name, so the contents take a detour over a
    // temporary file. If that cannot be written, the model stays untouched and loaded() is not
    // emitted.
    Utils::TempFileSaver saver;
    saver.write(contents);
    if (!saver.finalize(Core::ICore::mainWindow()))
        return false;
    const QString originalFileName = m_model->fileName();
    m_model->setFileName(saver.fileName());
    const bool success = m_model->reload() == OpenResult::Opened;
    // Put back whether or not the read succeeded, so that the document does not stay tied to the
    // temporary file.
    m_model->setFileName(originalFileName);
    m_shouldAutoSave = false;
    emit loaded(success);
    return success;
}

void ResourceEditorDocument::setFilePath(const Utils::FileName &newName)
{
    // The two names have to move together: filePath() answers from the base class, while reading
    // and writing use the model's name.
    m_model->setFileName(newName.toString());
    Core::IDocument::setFilePath(newName);
}

QString ResourceEditorDocument::defaultPath() const
{
    return QString();
}

QString ResourceEditorDocument::suggestedFileName() const
{
    return QString();
}

bool ResourceEditorDocument::shouldAutoSave() const
{
    return m_shouldAutoSave;
}

bool ResourceEditorDocument::isModified() const
{
    return m_model->dirty();
}

bool ResourceEditorDocument::isSaveAsAllowed() const
{
    return true;
}

// An ignored change counts as success without reading. A change of permissions leaves the contents
// and the history alone and only announces changed(). Anything else is read anew, and
// reloadFinished() follows aboutToReload() on failure too.
bool ResourceEditorDocument::reload(QString *errorString, ReloadFlag flag, ChangeType type)
{
    if (flag == IgnoreChange)
        return true;
    if (type == PermissionsChanged) {
        emit changed();
        return true;
    }
    emit aboutToReload();
    const QString fileName = filePath().toString();
    const bool success = open(errorString, fileName, fileName) == OpenResult::Opened;
    emit reloadFinished(success);
    return success;
}

QString ResourceEditorDocument::contents() const
{
    return m_model->contents();
}

void ResourceEditorDocument::dirtyChanged(bool)
{
    if (!m_blockDirtyChanged)
        emit changed();
}

ResourceEditorW::ResourceEditorW(const Core::Context &context, ResourceEditorPlugin *plugin,
                                 QWidget *parent)
    : m_resourceDocument(new ResourceEditorDocument(this)), m_plugin(plugin),
      m_contextMenu(new QMenu), m_toolBar(new QToolBar)
{
    // The widget works on the document's own model, so the document has to exist first; the
    // initialiser list sees to that.
    m_resourceEditor = new QrcEditor(m_resourceDocument->model(), parent);
    setContext(context);
    setWidget(m_resourceEditor);

    auto refreshButton = new Core::CommandButton("ResourceEditor.Refresh", m_toolBar);
    refreshButton->setIcon(
            Utils::ImageCache::icon(QLatin1String(":/texteditor/images/finddocuments.png")));
    connect(refreshButton, &QAbstractButton::clicked, this, &ResourceEditorW::onRefresh);
    m_toolBar->addWidget(refreshButton);

    m_resourceEditor->setResourceDragEnabled(true);

    m_contextMenu->addAction(tr("Open File"), this, &ResourceEditorW::openCurrentFile);
    m_openWithMenu = m_contextMenu->addMenu(tr("Open With"));
    m_renameAction = m_contextMenu->addAction(tr("Rename File..."), this,
                                              &ResourceEditorW::renameCurrentFile);
    m_copyFileNameAction = m_contextMenu->addAction(tr("Copy Resource Path to Clipboard"), this,
                                                    &ResourceEditorW::copyCurrentResourcePath);

    // Connected before the handler that clears the history, and Qt calls slots in the order of
    // connection, so the widget hears of a load first.
    connect(m_resourceDocument, &ResourceEditorDocument::loaded, m_resourceEditor,
            &QrcEditor::loaded);
    connect(m_resourceEditor, &QrcEditor::undoStackChanged, this,
            &ResourceEditorW::onUndoStackChanged);
    connect(m_resourceEditor, &QrcEditor::showContextMenu, this,
            &ResourceEditorW::showContextMenu);
    connect(m_resourceEditor, &QrcEditor::itemActivated, this, &ResourceEditorW::openFile);
    // The index moves on a new command, an undo and a redo alike, so each of them asks for an
    // auto-save.
    connect(m_resourceEditor->commandHistory(), &QUndoStack::indexChanged, m_resourceDocument,
            [this] { m_resourceDocument->setShouldAutoSave(true); });

    // The saved state is a place in the history: undoing or redoing back to
    // it leaves the document unmodified.
    QUndoStack *history = m_resourceEditor->commandHistory();
    connect(history, &QUndoStack::cleanChanged, m_resourceDocument, [this](bool clean) {
        m_resourceDocument->model()->setDirty(!clean);
    });
    // setClean() emits cleanChanged(true) if the history was not clean, and the connection above
    // then clears the model's dirty flag.
    connect(m_resourceDocument, &ResourceEditorDocument::saved, history, &QUndoStack::setClean);
    // The history's commands address entries by row; what was read anew (or
    // the nothing a failed read leaves) has other entries at those rows.
    connect(m_resourceDocument, &ResourceEditorDocument::loaded, history,
            [this, history] {
        // An auto-saved copy read in the file's place is not what the file
        // holds; a failed read keeps the document as modified as it was.
        const bool modified = m_resourceDocument->isModified();
        // Clearing makes the history clean, which can reset the dirty flag through cleanChanged;
        // that is why the flag was read beforehand.
        history->clear();
        // clear() also emits indexChanged, which has just armed auto-save, so this must come after
        // it.
        m_resourceDocument->setShouldAutoSave(false);
        // resetClean() leaves no clean position, so the dirty flag is set again and undoing cannot
        // make the document look saved.
        if (modified)
            history->resetClean();
    });
}

ResourceEditorW::~ResourceEditorW()
{
    if (m_resourceEditor)
        m_resourceEditor->deleteLater();
    // Both were created without a parent, so they are deleted here. The document is a child of the
    // editor and goes with it.
    delete m_contextMenu;
    delete m_toolBar;
}

Core::IDocument *ResourceEditorW::document()
{
    return m_resourceDocument;
}

QByteArray ResourceEditorW::saveState() const
{
    return QByteArray();
}

bool ResourceEditorW::restoreState(const QByteArray &)
{
    return true;
}

int ResourceEditorW::currentLine() const
{
    return 0;
}

int ResourceEditorW::currentColumn() const
{
    return 0;
}

void ResourceEditorW::gotoLine(int, int, bool)
{
}

QWidget *ResourceEditorW::toolBar()
{
    return m_toolBar;
}

bool ResourceEditorW::isDesignModePreferred() const
{
    return false;
}

void ResourceEditorW::onUndo()
{
    m_resourceEditor->onUndo();
}

void ResourceEditorW::onRedo()
{
    m_resourceEditor->onRedo();
}

void ResourceEditorW::onUndoStackChanged(bool canUndo, bool canRedo)
{
    if (m_plugin)
        m_plugin->onUndoStackChanged(this, canUndo, canRedo);
}

void ResourceEditorW::showContextMenu(const QPoint &globalPoint, const QString &fileName)
{
    Core::EditorManager::populateOpenWithMenu(m_openWithMenu, fileName);
    // popup() returns at once and the action is chosen later, so the name is kept in a member for
    // openCurrentFile().
    m_currentFileName = fileName;
    m_renameAction->setEnabled(!document()->isFileReadOnly());
    m_contextMenu->popup(globalPoint);
}

void ResourceEditorW::openCurrentFile()
{
    openFile(m_currentFileName);
}

void ResourceEditorW::openFile(const QString &fileName)
{
    Core::EditorManager::openEditor(fileName);
}

void ResourceEditorW::renameCurrentFile()
{
    // Starts editing the widget's current item; the name stored for the context menu plays no
    // part.
    m_resourceEditor->editCurrentItem();
}

void ResourceEditorW::copyCurrentResourcePath()
{
    QApplication::clipboard()->setText(m_resourceEditor->currentResourcePath());
}

// Reached from the tool bar button and from the plugin's refresh action.
void ResourceEditorW::onRefresh()
{
    m_resourceEditor->refresh();
}

} // namespace ResourceEditor::Internal
