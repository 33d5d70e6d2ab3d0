/*
 * Finds the nearest usable line for a breakpoint by parsing the source file and searching its
 * syntax tree. A correction first gets the parsed document, from the cache or by preprocessing and
 * parsing the text, then asks the finder for a line from the requested one on. The cache is
 * mutable, as both methods are const.
 */
#include "breakpointcorrectioncontext.h"

#include <cplusplus/findcdbbreakpoint.h>
#include <cpptools/cpptoolsreuse.h>
#include <utils/filereader.h>

#include <QDir>

#include <limits>

namespace Debugger::Internal {

CPlusPlus::Document::Ptr BreakpointCorrectionContext::parsedDocumentForFile(
    const QString &fileName) const
{
    if (const CPlusPlus::Document::Ptr parsed = m_documents.value(fileName))
        return parsed;
    // Text in the working copy wins over the disk, so lines match what the editor holds. A failed
    // read leaves the source empty, and that document is cached too.
    QByteArray source;
    if (m_workingCopy.contains(fileName)) {
        source = m_workingCopy.source(fileName);
    } else {
        Utils::FileReader reader;
        if (reader.fetch(fileName, QIODevice::NotOpen, CppTools::readLimitInBytes(fileName),
                         nullptr))
            source = QString::fromLocal8Bit(reader.data()).toUtf8();
    }
    CPlusPlus::Document::Ptr document = m_snapshot.preprocessedDocument(source, fileName);
    document->parse();
    m_documents.insert(fileName, document);
    return document;
}

int BreakpointCorrectionContext::fixLineNumber(const QString &fileName, int line) const
{
    const CPlusPlus::Document::Ptr document = parsedDocumentForFile(fileName);
    CPlusPlus::FindCdbBreakpoint finder(document->translationUnit());
    // The finder takes unsigned lines, so -1 must not reach the cast. Zero means nothing was
    // found.
    const quint32 found = line > 0 ? finder.searchFrom(quint32(line)) : 0;
    if (found == 0 || found > quint32(std::numeric_limits<int>::max())) {
        qWarning("Unable to find breakpoint location for %s:%d",
                 QDir::toNativeSeparators(fileName).toLocal8Bit().constData(), line);
        return line;
    }
    return int(found);
}

} // namespace Debugger::Internal
