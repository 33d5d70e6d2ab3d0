/*
 * Declares the interface through which callers ask a version control system what it manages and
 * supports, and have it carry out file and repository operations. Those questions and operations
 * are pure virtual, while the open mode, settings flags, topic, texts and tool paths fall back to
 * base class defaults. News travels the other way, through signals that carry a repository, a list
 * of files or nothing.
 */
#pragma once

#include <core/id.h>

#include <QFlags>
#include <QObject>
#include <QStringList>

namespace Core {

// A version control system, added to the object pool by its plugin.
class IVersionControl : public QObject
{
    Q_OBJECT

public:
    enum Operation {
        AddOperation = 0, DeleteOperation = 1, MoveOperation = 2,
        CreateRepositoryOperation = 3, SnapshotOperations = 4, AnnotateOperation = 5,
        InitialCheckoutOperation = 6
    };
    Q_ENUM(Operation)

    enum SettingsFlag { AutoOpen = 1 };
    Q_ENUM(SettingsFlag)
    Q_DECLARE_FLAGS(SettingsFlags, SettingsFlag)

    enum OpenSupportMode { NoOpen = 0, OpenOptional = 1, OpenMandatory = 2 };

    explicit IVersionControl(QObject *parent = nullptr);

    virtual QString displayName() const = 0;
    virtual Id id() const = 0;
    // The directory is absolute with forward slashes; on true the top level
    // is set and the directory equals it or lies below it.
    virtual bool managesDirectory(const QString &directory, QString *topLevel = nullptr) const = 0;
    virtual bool managesFile(const QString &workingDirectory, const QString &fileName) const = 0;
    virtual bool isConfigured() const = 0;
    virtual bool supportsOperation(Operation operation) const = 0;
    virtual OpenSupportMode openSupportMode(const QString &fileName) const;
    virtual bool vcsOpen(const QString &fileName) = 0;
    virtual SettingsFlags settingsFlags() const;
    virtual bool vcsAdd(const QString &fileName) = 0;
    virtual bool vcsDelete(const QString &filename) = 0;
    virtual bool vcsMove(const QString &from, const QString &to) = 0;
    virtual bool vcsCreateRepository(const QString &directory) = 0;
    // Not const, unlike the other queries, so an override may update its own state while
    // answering.
    virtual QString vcsTopic(const QString &directory);
    virtual bool vcsAnnotate(const QString &file, int line) = 0;
    virtual QString vcsOpenText() const;
    virtual QString vcsMakeWritableText() const;
    virtual QStringList additionalToolsPath() const;

signals:
    void repositoryChanged(const QString &repository);
    void filesChanged(const QStringList &files);
    void configurationChanged();
};

} // namespace Core

// Lets two SettingsFlag values be joined with | into SettingsFlags instead of a plain int; it
// follows the class because it needs the nested type.
Q_DECLARE_OPERATORS_FOR_FLAGS(Core::IVersionControl::SettingsFlags)
