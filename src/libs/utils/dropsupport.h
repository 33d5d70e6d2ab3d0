#pragma once

#include "utils_global.h"

#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QVariant>

#include <functional>

QT_BEGIN_NAMESPACE
class QDropEvent;
class QWidget;
QT_END_NAMESPACE

namespace Utils {

// Accepts drops of local files and of DropMimeData values on a widget and
// reports them shortly after the drag has ended.
class ORBELIN_UTILS_EXPORT DropSupport : public QObject
{
    Q_OBJECT

public:
    struct FileSpec {
        FileSpec(const QString &path = QString(), int line = -1, int column = -1)
            : filePath(path), line(line), column(column) {}
        QString filePath;
        int line;
        int column;
    };

    // Returns true if the event should be accepted.
    using DropFilterFunction = std::function<bool(QDropEvent *, DropSupport *)>;

    explicit DropSupport(QWidget *parentWidget, const DropFilterFunction &filterFunction = {});

    static QStringList fileDropMimeTypes();
    static bool hasFiles(QDropEvent *event, QList<FileSpec> *files = nullptr);

signals:
    void filesDropped(const QList<Utils::DropSupport::FileSpec> &files);
    void valuesDropped(const QList<QVariant> &values, const QPoint &dropPos);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void emitFilesDropped();
    void emitValuesDropped();

private:
    DropFilterFunction m_filterFunction;
    QList<FileSpec> m_files;
    QList<QVariant> m_values;
    QPoint m_dropPos;
};

// Drag data of the system's own views: files with a position to open at and,
// inside the system, arbitrary values. The files also travel as URLs.
class ORBELIN_UTILS_EXPORT DropMimeData : public QMimeData
{
    Q_OBJECT

public:
    DropMimeData();

    void setFileDropActionOverride(Qt::DropAction action);
    Qt::DropAction overrideFileDropAction() const;
    bool isOverridingFileDropAction() const;

    void addFile(const QString &filePath, int line = -1, int column = -1);
    QList<DropSupport::FileSpec> files() const;

    void addValue(const QVariant &value);
    QList<QVariant> values() const;

    // The files' URLs are made when asked for: storing the whole URL list again
    // on each added file would make adding many files quadratic.
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
    QList<DropSupport::FileSpec> m_files;
    QList<QVariant> m_values;
    Qt::DropAction m_overrideDropAction = Qt::IgnoreAction;
    bool m_isOverridingDropAction = false;
};

} // namespace Utils

Q_DECLARE_METATYPE(Utils::DropSupport::FileSpec)
