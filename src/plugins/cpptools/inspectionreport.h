#pragma once

#include "projectinfo.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace CppTools {

class WorkingCopy;

// A plain-text dump of what the code model knows, for diagnosing it: the
// project parts, the documents of a snapshot, the working copy and the
// merged header paths and defines. Each section header ends with a fold
// marker "{{{" and its level. The report goes to a new file in the
// temporary folder, or to standard error when none can be made.
class InspectionReport
{
    Q_DISABLE_COPY(InspectionReport)

public:
    // The snapshot tells shared documents from private ones in later
    // writes; the id, when given, goes into the file name.
    explicit InspectionReport(const CPlusPlus::Snapshot &globalSnapshot,
                              const QString &logFileId = QString());
    ~InspectionReport();

    // Empty when the report goes to standard error.
    QString logFileName() const;

    void writeProjectInfos(const QList<ProjectInfo> &projectInfos);
    void writeSnapshot(const CPlusPlus::Snapshot &snapshot, const QString &title,
                       bool isGlobalSnapshot = false);
    void writeWorkingCopy(const WorkingCopy &workingCopy);
    void writeMergedEntities(const ProjectPart::HeaderPaths &mergedHeaderPaths,
                             const QByteArray &mergedMacros);

    // The texts the report and the inspector's tables show; a value outside
    // the known ones gives an empty text.
    static QString toString(const QDateTime &dateTime);
    static QString toString(unsigned value);
    static QString toString(bool value);
    static QString toString(CPlusPlus::Document::CheckMode checkMode);
    static QString toString(CPlusPlus::Document::DiagnosticMessage::Level level);
    static QString toString(ProjectPart::LanguageVersion languageVersion);
    static QString toString(ProjectPart::LanguageExtensions languageExtensions);
    static QString toString(ProjectPart::QtVersion qtVersion);
    static QString toString(ProjectFile::Kind kind);
    static QString toString(CPlusPlus::Kind tokenKind);
    // One line per path with its kind.
    static QString toString(const ProjectPart::HeaderPaths &headerPaths);
    // One line per entry, native separators.
    static QString toString(const QStringList &paths);
    // The paths sorted, one per line.
    static QString toString(const QVector<ProjectFile> &projectFiles);
    // The name as written, with its delimiters.
    static QString toString(const CPlusPlus::Document::Include &include);
    // The display names of the model manager's parts that list the file.
    static QString partsForFile(const QString &fileName);
    // In the snapshot's own order.
    static QList<CPlusPlus::Document::Ptr> snapshotToList(const CPlusPlus::Snapshot &snapshot);

    // Tab, carriage return and line feed as blanks, so that a name keeps
    // to its line.
    static QString oneLine(const QString &text);

    // Creates a file of the name base + suffix that did not exist, with
    // "-N" before the suffix when the name is taken; only the owner may
    // read and write it. Answers the name of the file, open for writing,
    // or an empty text when none could be made.
    static QString createNewFile(QFile *file, const QString &base, const QString &suffix);

private:
    void writeDocuments(const QList<CPlusPlus::Document::Ptr> &documents, bool skipDetails = false);
    void writeProjectPart(const ProjectPart::Ptr &part);
    void writeLines(const QString &indent, const QByteArray &text);

    CPlusPlus::Snapshot m_globalSnapshot;
    QFile m_logFile;
    QString m_logFileName;
    QTextStream m_out;
};

} // namespace CppTools
