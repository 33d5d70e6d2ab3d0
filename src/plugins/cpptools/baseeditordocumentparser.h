#pragma once

#include "projectpart.h"
#include "workingcopy.h"

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <mutex>

namespace CppTools {

// Reparses one open file against its project part, the editor's extra
// defines and the working copy. Knows nothing of threads: the owner calls
// update on a worker while the GUI thread reads the records.
class BaseEditorDocumentParser : public QObject
{
    Q_OBJECT

public:
    using Ptr = QSharedPointer<BaseEditorDocumentParser>;

    // Set by the owners of the parser.
    struct Configuration {
        bool keepPreviousProjectPart = true;
        bool usePrecompiledHeaders = false;
        QByteArray editorDefines;
        ProjectPart::Ptr manualProjectPart;
    };

    // What the last update used.
    struct State {
        QByteArray editorDefines;
        ProjectPart::Ptr projectPart;
    };

    // The input of one update, made on the thread that asks for it, so the
    // parser never reads an editor's text document.
    struct InMemoryInfo {
        InMemoryInfo() = default;
        explicit InMemoryInfo(const WorkingCopy &workingCopy) : workingCopy(workingCopy) {}
        // Takes the code-model manager's working copy now.
        static InMemoryInfo fromModelManager();

        WorkingCopy workingCopy;
    };

    // The parser of the editor open on filePath; null without one.
    static Ptr get(const QString &filePath);

    explicit BaseEditorDocumentParser(const QString &filePath);
    ~BaseEditorDocumentParser() override;

    QString filePath() const { return m_filePath; }

    // Any thread; each copies the whole record under the state lock.
    Configuration configuration() const;
    void setConfiguration(const Configuration &configuration);
    ProjectPart::Ptr projectPart() const;

    // Blocking; two updates of one parser never overlap.
    void update(const InMemoryInfo &info);

protected:
    State state() const;
    void setState(const State &state);

    static ProjectPart::Ptr determineProjectPart(const QString &filePath,
                                                 const Configuration &configuration,
                                                 const State &state);

    // Guards the records, also those of derived classes; held only to copy.
    mutable std::mutex m_stateAndConfigurationMutex;

private:
    virtual void updateHelper(const InMemoryInfo &info) = 0;

    const QString m_filePath;
    Configuration m_configuration;
    State m_state;
    std::mutex m_updateMutex;
};

} // namespace CppTools
