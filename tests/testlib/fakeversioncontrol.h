/*
 * Answers a caller's version control questions from public fields that a test sets, with no real
 * tool behind it. The query methods compute their answers from those fields at each call, so a
 * change made during a test takes effect at once. The operations that change things first append a
 * line to `calls` and then report the outcome the fields dictate; some also touch the real file on
 * disk. The signal helpers only emit, so a test changes the fields itself before raising one.
 */
#pragma once

#include <core/iversioncontrol.h>

#include <QDir>
#include <QSet>
#include <QStringList>

// A version control of a pretend plugin: it manages the folders below the
// given top levels and records what it was asked to do. It keeps its base
// class's meta-object, so the header needs no moc.
namespace TestLib {

class FakeVersionControl : public Core::IVersionControl
{
public:
    explicit FakeVersionControl(const QString &name = QLatin1String("Fake"),
                                const QStringList &topLevels = {})
        : name(name), topLevels(topLevels)
    {}

    QString displayName() const override { return name; }
    // Built from the current name, so the default gives "Fake.Fake"; two instances need different
    // names to have different ids.
    Core::Id id() const override { return Core::Id::fromString(QLatin1String("Fake.") + name); }

    bool managesDirectory(const QString &directory, QString *topLevel) const override
    {
        // Counted before the search, so lookups that find nothing count too.
        ++managesDirectoryCalls;
        QString best;
        for (const QString &top : topLevels) {
            // The added slash keeps siblings apart, and the longest match wins whatever the list
            // order: with "/p" and "/p/sub", "/p/sub/x" yields "/p/sub" but "/p/subway" yields
            // "/p".
            if ((directory == top || directory.startsWith(top + QLatin1Char('/')))
                && top.size() > best.size()) {
                best = top;
            }
        }
        if (best.isEmpty())
            return false;
        // Callers may pass null when they need only the yes or no; when nothing matches, their
        // string stays untouched.
        if (topLevel)
            *topLevel = best;
        return true;
    }

    bool managesFile(const QString &workingDirectory, const QString &fileName) const override
    {
        // Looks only at `managedFiles`, not at the top levels: "a.cpp" in "/p" is managed when the
        // set holds "/p/a.cpp".
        return managedFiles.contains(QDir(workingDirectory).absoluteFilePath(fileName));
    }

    bool isConfigured() const override { return configured; }
    bool supportsOperation(Operation operation) const override
    {
        return supported.contains(operation);
    }
    OpenSupportMode openSupportMode(const QString &fileName) const override
    {
        Q_UNUSED(fileName)
        return openMode;
    }
    SettingsFlags settingsFlags() const override { return flags; }

    bool vcsOpen(const QString &fileName) override
    {
        // Recorded before the outcome is decided, so refused attempts show up in `calls` as well.
        calls << QLatin1String("open ") + fileName;
        if (!openSucceeds)
            return false;
        if (openMakesWritable)
            QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteOwner);
        return true;
    }
    bool vcsAdd(const QString &fileName) override
    {
        calls << QLatin1String("add ") + fileName;
        return !failingFiles.contains(fileName);
    }
    bool vcsDelete(const QString &fileName) override
    {
        calls << QLatin1String("delete ") + fileName;
        // Removal and result are independent: a path in `failingFiles` is still removed here, yet
        // reported as failed.
        if (deleteRemovesFile)
            QFile::remove(fileName);
        return !failingFiles.contains(fileName);
    }
    bool vcsMove(const QString &from, const QString &to) override
    {
        calls << QLatin1String("move ") + from + QLatin1String(" -> ") + to;
        // With `moveSucceeds` off the disk is not touched; otherwise the rename decides, and it
        // fails when the target already exists.
        return moveSucceeds && QFile::rename(from, to);
    }
    bool vcsCreateRepository(const QString &directory) override
    {
        calls << QLatin1String("create ") + directory;
        return true;
    }
    bool vcsAnnotate(const QString &file, int line) override
    {
        calls << QStringLiteral("annotate %1:%2").arg(file).arg(line);
        return true;
    }
    QString vcsOpenText() const override
    {
        // Null means the base class's text; an empty but non-null string replaces it.
        return openText.isNull() ? Core::IVersionControl::vcsOpenText() : openText;
    }
    QString vcsMakeWritableText() const override
    {
        return makeWritableText.isNull() ? Core::IVersionControl::vcsMakeWritableText()
                                         : makeWritableText;
    }
    QStringList additionalToolsPath() const override { return toolsPath; }

    // Lets a test raise the signals the manager relays.
    void changeConfiguration() { emit configurationChanged(); }
    void changeRepository(const QString &repository) { emit repositoryChanged(repository); }
    void changeFiles(const QStringList &files) { emit filesChanged(files); }

    QString name;
    QStringList topLevels;         // absolute, forward slashes
    QSet<QString> managedFiles;    // absolute paths
    // Empty at first, so no operation is supported until a test inserts it.
    QSet<Operation> supported;
    OpenSupportMode openMode = NoOpen;
    SettingsFlags flags;
    bool configured = true;
    bool openSucceeds = true;
    bool openMakesWritable = true;
    bool deleteRemovesFile = false;
    bool moveSucceeds = true;
    // Matched as exact strings against the path passed in, without normalizing.
    QSet<QString> failingFiles;    // vcsAdd and vcsDelete fail for these
    QString openText;
    QString makeWritableText;
    QStringList toolsPath;

    QStringList calls;
    mutable int managesDirectoryCalls = 0;
};

} // namespace TestLib
