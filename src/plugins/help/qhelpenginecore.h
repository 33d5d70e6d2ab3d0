/*
 * Gives access to filters, documentation sets, custom values and page contents, while the state
 * itself sits in a private object behind d. The background indexer takes its filter attributes and
 * unique reader names from here. Holders of reader pointers, such as the index model, listen to
 * readersAboutToBeInvalidated() to learn when to drop them.
 */
#pragma once

#include <QMultiMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QHelpEngineCorePrivate;

// The help engine without user interface: one collection file, one open
// reader per registered documentation set, and the current filter.
class QHelpEngineCore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autoSaveFilter READ autoSaveFilter WRITE setAutoSaveFilter)
    Q_PROPERTY(QString collectionFile READ collectionFile WRITE setCollectionFile)
    Q_PROPERTY(QString currentFilter READ currentFilter WRITE setCurrentFilter)

public:
    explicit QHelpEngineCore(const QString &collectionFile, QObject *parent = nullptr);
    ~QHelpEngineCore() override;

    bool setupData();

    QString collectionFile() const;
    void setCollectionFile(const QString &fileName);

    bool autoSaveFilter() const;
    void setAutoSaveFilter(bool save);

    QString currentFilter() const;
    void setCurrentFilter(const QString &filterName);

    QStringList customFilters() const;
    // May run the set-up and so drop the current readers. Callers fetch the attributes before they
    // take a lock or touch recorded reader pointers.
    QStringList filterAttributes(const QString &filterName) const;
    bool addCustomFilter(const QString &filterName, const QStringList &attributes);
    bool removeCustomFilter(const QString &filterName);

    bool registerDocumentation(const QString &documentationFileName);
    bool unregisterDocumentation(const QString &namespaceName);
    QStringList registeredDocumentations() const;
    // Not const, unlike the look-ups around it, so it cannot be called through a const engine.
    QString documentationFileName(const QString &namespaceName);

    QVariant customValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool setCustomValue(const QString &key, const QVariant &value);

    // *errorString says why a file that is there was refused (see QHelpDBReader).
    QByteArray fileData(const QUrl &url, QString *errorString = nullptr) const;
    QUrl findFile(const QUrl &url) const;
    QMultiMap<QString, QUrl> linksForIdentifier(const QString &id) const;

    QString error() const;

    // Static, as is namespaceName(): both go by the file name alone and need no engine object.
    static QVariant metaData(const QString &documentationFileName, const QString &name);
    static QString namespaceName(const QString &documentationFileName);

    // A process-wide unique id for a reader: name, pointer and a per-name counter.
    static QString uniquifyConnectionName(const QString &name, const void *pointer);

signals:
    void setupStarted();
    void setupFinished();
    void currentFilterChanged(const QString &newFilter);
    void warning(const QString &msg);
    // Receivers hold raw reader pointers and have to let go of them within their slot. The index
    // model stops its provider and empties its lists here.
    void readersAboutToBeInvalidated();

protected:
    // Lets a subclass bring its own private object, derived from QHelpEngineCorePrivate.
    QHelpEngineCore(QHelpEngineCorePrivate *helpEngineCorePrivate, QObject *parent);

private:
    friend class QHelpEngineCorePrivate;

    QHelpEngineCorePrivate *d;
};
