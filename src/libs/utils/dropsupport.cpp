/*
 * Turns drag-and-drop events on a watched widget into delayed signals, and carries the data for
 * such drags. The event filter judges a drag on entry and again on the drop, using hasFiles,
 * hasValues and the optional filter function, then collects the content in m_files and m_values. A
 * timer started by the first drop of a batch later runs the matching emit slot, which sends the
 * list and empties it. DropMimeData is the sending side: it keeps files with line and column, and
 * presents them as URLs to receivers that know only standard MIME data.
 */
#include "dropsupport.h"

#include "orbassert.h"

#include <QDropEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace Utils {

static QString uriListType()
{
    return QLatin1String("text/uri-list");
}

static bool hasValues(QDropEvent *event)
{
    // Data of another class casts to null, so a drag that carries no DropMimeData has no values.
    auto dropData = qobject_cast<const DropMimeData *>(event->mimeData());
    return dropData && !dropData->values().isEmpty();
}

DropSupport::DropSupport(QWidget *parentWidget, const DropFilterFunction &filterFunction)
    : QObject(parentWidget),
      m_filterFunction(filterFunction)
{
    ORB_ASSERT(parentWidget, return);
    parentWidget->setAcceptDrops(true);
    parentWidget->installEventFilter(this);
}

QStringList DropSupport::fileDropMimeTypes()
{
    return {uriListType()};
}

bool DropSupport::hasFiles(QDropEvent *event, QList<FileSpec> *files)
{
    const QMimeData *data = event->mimeData();
    // DropMimeData hands over its FileSpecs with line and column; the URL route below yields paths
    // only, leaving both at -1.
    if (auto dropData = qobject_cast<const DropMimeData *>(data)) {
        if (files)
            *files = dropData->files();
        return !dropData->files().isEmpty();
    }
    if (files)
        files->clear();
    if (!data->hasUrls())
        return false;
    bool found = false;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        const QString fileName = url.toLocalFile();
        // toLocalFile() is empty for a URL that names no local file, such as an http one.
        if (fileName.isEmpty())
            continue;
        found = true;
        // A caller that wants just the yes or no is answered by the first local file.
        if (!files)
            break;
        files->append(FileSpec(fileName));
    }
    return found;
}

bool DropSupport::eventFilter(QObject *obj, QEvent *event)
{
    Q_UNUSED(obj)
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto dee = static_cast<QDragEnterEvent *>(event);
        if ((hasFiles(dee) || hasValues(dee))
                && (!m_filterFunction || m_filterFunction(dee, this))) {
            event->accept();
        } else {
            event->ignore();
        }
        return true;
    }
    case QEvent::DragMove:
        event->accept();
        return true;
    case QEvent::Drop: {
        auto de = static_cast<QDropEvent *>(event);
        // The filter decides before the content is looked at, so a refused drop leaves both lists
        // untouched.
        if (m_filterFunction && !m_filterFunction(de, this)) {
            event->ignore();
            return true;
        }
        bool accepted = false;
        QList<FileSpec> tempFiles;
        if (hasFiles(de, &tempFiles)) {
            event->accept();
            accepted = true;
            auto fileDropData = qobject_cast<const DropMimeData *>(de->mimeData());
            if (fileDropData && fileDropData->isOverridingFileDropAction())
                de->setDropAction(fileDropData->overrideFileDropAction());
            else
                de->acceptProposedAction();
            // Only the first drop of a batch starts the timer: a second one within the 100 ms
            // joins the list and goes out in the same signal. The test has to come before the
            // append, after which the list is never empty.
            if (m_files.isEmpty())
                QTimer::singleShot(100, this, &DropSupport::emitFilesDropped);
            m_files.append(tempFiles);
        }
        if (hasValues(de)) {
            auto valueDropData = qobject_cast<const DropMimeData *>(de->mimeData());
            event->accept();
            accepted = true;
            if (m_values.isEmpty())
                QTimer::singleShot(100, this, &DropSupport::emitValuesDropped);
            m_values.append(valueDropData->values());
            // One position serves the whole batch, so the latest drop sets it.
            m_dropPos = de->posF().toPoint();
        }
        if (!accepted)
            event->ignore();
        return true;
    }
    default:
        return false;
    }
}

void DropSupport::emitFilesDropped()
{
    ORB_ASSERT(!m_files.isEmpty(), return);
    emit filesDropped(m_files);
    m_files.clear();
}

void DropSupport::emitValuesDropped()
{
    ORB_ASSERT(!m_values.isEmpty(), return);
    emit valuesDropped(m_values, m_dropPos);
    m_values.clear();
}

DropMimeData::DropMimeData() = default;

void DropMimeData::setFileDropActionOverride(Qt::DropAction action)
{
    m_overrideDropAction = action;
    m_isOverridingDropAction = true;
}

Qt::DropAction DropMimeData::overrideFileDropAction() const
{
    return m_overrideDropAction;
}

bool DropMimeData::isOverridingFileDropAction() const
{
    return m_isOverridingDropAction;
}

void DropMimeData::addFile(const QString &filePath, int line, int column)
{
    m_files.append(DropSupport::FileSpec(filePath, line, column));
}

QStringList DropMimeData::formats() const
{
    QStringList result = QMimeData::formats();
    if (!m_files.isEmpty() && !result.contains(uriListType()))
        result.append(uriListType());
    return result;
}

// URLs set directly come first, then those of the added files; QMimeData
// turns the list into the other forms it is asked for.
QVariant DropMimeData::retrieveData(const QString &mimeType, QVariant::Type type) const
{
    if (m_files.isEmpty() || mimeType != uriListType())
        return QMimeData::retrieveData(mimeType, type);
    QList<QVariant> result;
    // The base class is asked by name: this class's own formats() lists the type whenever files
    // were added, and so could not tell whether URLs were set directly.
    if (QMimeData::formats().contains(uriListType()))
        result = QMimeData::retrieveData(mimeType, QVariant::List).toList();
    for (const DropSupport::FileSpec &file : m_files)
        result.append(QUrl::fromLocalFile(file.filePath));
    return result;
}

QList<DropSupport::FileSpec> DropMimeData::files() const
{
    return m_files;
}

void DropMimeData::addValue(const QVariant &value)
{
    m_values.append(value);
}

QList<QVariant> DropMimeData::values() const
{
    return m_values;
}

} // namespace Utils
