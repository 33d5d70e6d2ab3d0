#pragma once

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cpptools/workingcopy.h>

#include <QString>

namespace Debugger::Internal {

// Moves a file-and-line breakpoint to a line with code, for CDBs that do
// not do so themselves.
class BreakpointCorrectionContext
{
public:
    BreakpointCorrectionContext(const CPlusPlus::Snapshot &snapshot,
                                const CppTools::WorkingCopy &workingCopy)
        : m_snapshot(snapshot), m_workingCopy(workingCopy)
    {}

    int fixLineNumber(const QString &fileName, int line) const;

private:
    CPlusPlus::Document::Ptr parsedDocumentForFile(const QString &fileName) const;

    const CPlusPlus::Snapshot m_snapshot;
    const CppTools::WorkingCopy m_workingCopy;
};

} // namespace Debugger::Internal
