#pragma once

#include "gccparser.h"

namespace ProjectExplorer {

// Reads Clang's messages; the source snippet and caret lines after a message
// belong to it until the summary line.
class ClangParser : public GccParser
{
    Q_OBJECT

public:
    ClangParser();

    void stdError(const QString &line) override;

private:
    QRegularExpression m_commandRegExp;
    QRegularExpression m_inLineRegExp;
    QRegularExpression m_messageRegExp;
    QRegularExpression m_summaryRegExp;
    QRegularExpression m_codesignRegExp;

    bool m_expectSnippet = false;
};

} // namespace ProjectExplorer
