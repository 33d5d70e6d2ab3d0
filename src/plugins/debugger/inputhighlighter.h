#pragma once

#include <QSyntaxHighlighter>

namespace Debugger::Internal {

// Colours the time-stamp lines of the input pane.
class InputHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit InputHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace Debugger::Internal
