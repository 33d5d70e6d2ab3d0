/*
 * Holds the engine's state: the readers under several keys, the current filter and the last error.
 * It is also the QObject parent of the index model and its provider, and q leads them back to the
 * public engine.
 */
#pragma once

#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QStringList>

class QHelpCollectionHandler;
class QHelpDBReader;
class QHelpEngineCore;

class QHelpEngineCorePrivate : public QObject
{
    Q_OBJECT

public:
    ~QHelpEngineCorePrivate() override;

    virtual void init(const QString &collectionFile, QHelpEngineCore *helpEngineCore);

    void clearMaps();
    bool setup();

    QMap<QString, QHelpDBReader *> readerMap;
    // The index provider walks these keys on its own thread and uses the reader found here as the
    // key of its results.
    QMap<QString, QHelpDBReader *> fileNameReaderMap;
    QMultiMap<QString, QHelpDBReader *> virtualFolderMap;
    QStringList orderedFileNameList;

    QHelpCollectionHandler *collectionHandler = nullptr;
    QString currentFilter;
    QString error;
    bool needsSetup = true;
    bool autoSaveFilter = true;

    // The models read the filters and connect to the signals through it.
    QHelpEngineCore *q = nullptr;

    Q_INVOKABLE void errorReceived(const QString &msg);
};
