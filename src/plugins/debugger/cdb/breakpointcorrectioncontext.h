#pragma once

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cpptools/workingcopy.h>

#include <QHash>
#include <QString>

namespace Debugger::Internal {

// Moves a file-and-line breakpoint to a line with code, for CDBs that do
// not do so themselves. One context serves one synchronisation: each file is
// parsed once, however many of its breakpoints are corrected.
class BreakpointCorrectionContext
{
public:
    BreakpointCorrectionContext(const CPlusPlus::Snapshot &snapshot,
                                const CppTools::WorkingCopy &workingCopy)
        : m_snapshot(snapshot), m_workingCopy(workingCopy)
    {}

    int fixLineNumber(const QString &fileName, int line) const;
    int parsedDocumentCount() const { return m_documents.size(); }

private:
    CPlusPlus::Document::Ptr parsedDocumentForFile(const QString &fileName) const;

    const CPlusPlus::Snapshot m_snapshot;
    const CppTools::WorkingCopy m_workingCopy;
    mutable QHash<QString, CPlusPlus::Document::Ptr> m_documents;
};

} // namespace Debugger::Internal
