#pragma once

#include <cplusplus/document.h>

#include <QString>
#include <QStringList>

namespace TestLib {

// A document that includes the given files, as the code model records a
// file it preprocessed; nothing else is filled.
inline CPlusPlus::Document::Ptr documentIncluding(const QString &fileName,
                                                  const QStringList &includedFiles)
{
    const CPlusPlus::Document::Ptr document = CPlusPlus::Document::create(fileName);
    unsigned line = 0;
    for (const QString &included : includedFiles) {
        document->recordInclude(CPlusPlus::Document::Include(
            included, included, ++line, CPlusPlus::Client::QuotedInclude));
    }
    return document;
}

} // namespace TestLib
