/*
 * Keeps the configuration and state records of one file's parser, runs its updates one at a time
 * and chooses the project part to parse with. Two mutexes split the work: one is held for a whole
 * update, the other just while a record is copied, so readers don't wait for a parse to end.
 */
#include "baseeditordocumentparser.h"

#include "baseeditordocumentprocessor.h"
#include "cppmodelmanager.h"

namespace CppTools {

BaseEditorDocumentParser::InMemoryInfo BaseEditorDocumentParser::InMemoryInfo::fromModelManager()
{
    return InMemoryInfo(CppModelManager::instance()->workingCopy());
}

BaseEditorDocumentParser::BaseEditorDocumentParser(const QString &filePath)
    : m_filePath(filePath)
{
}

BaseEditorDocumentParser::~BaseEditorDocumentParser() = default;

BaseEditorDocumentParser::Configuration BaseEditorDocumentParser::configuration() const
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    return m_configuration;
}

// An update that has already copied the configuration goes on with the old one.
void BaseEditorDocumentParser::setConfiguration(const Configuration &configuration)
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    m_configuration = configuration;
}

ProjectPart::Ptr BaseEditorDocumentParser::projectPart() const
{
    return state().projectPart;
}

BaseEditorDocumentParser::State BaseEditorDocumentParser::state() const
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    return m_state;
}

void BaseEditorDocumentParser::setState(const State &state)
{
    const std::lock_guard<std::mutex> locker(m_stateAndConfigurationMutex);
    m_state = state;
}

// The mutex isn't recursive, so an updateHelper that calls update on the same parser would
// deadlock.
void BaseEditorDocumentParser::update(const InMemoryInfo &info)
{
    const std::lock_guard<std::mutex> locker(m_updateMutex);
    updateHelper(info);
}

BaseEditorDocumentParser::Ptr BaseEditorDocumentParser::get(const QString &filePath)
{
    if (BaseEditorDocumentProcessor *processor = BaseEditorDocumentProcessor::get(filePath))
        return processor->parser();
    return Ptr();
}

// A part set by hand wins over everything. Next come the parts that contain the file, then the
// previous part if it may be kept, then a part that includes the file, and last the default part.
ProjectPart::Ptr BaseEditorDocumentParser::determineProjectPart(const QString &filePath,
                                                                const Configuration &configuration,
                                                                const State &state)
{
    if (configuration.manualProjectPart)
        return configuration.manualProjectPart;

    CppModelManager *modelManager = CppModelManager::instance();
    const QList<ProjectPart::Ptr> parts = modelManager->projectPartsForFile(filePath);
    if (parts.isEmpty()) {
        if (state.projectPart && configuration.keepPreviousProjectPart)
            return state.projectPart;
        const QList<ProjectPart::Ptr> includers
                = modelManager->projectPartsForIncluders(Utils::FileName::fromString(filePath));
        if (!includers.isEmpty())
            return includers.first();
        return modelManager->defaultProjectPart();
    }
    // Staying with the previous part while it still contains the file keeps the choice steady:
    // with parts A and B and B used before, the result is B, not A.
    if (parts.contains(state.projectPart))
        return state.projectPart;
    return parts.first();
}

} // namespace CppTools
