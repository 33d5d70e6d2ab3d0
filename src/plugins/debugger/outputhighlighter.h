#pragma once

#include <QSyntaxHighlighter>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Colours a combined-pane line by its channel and hides the channel
// character, which stays in the text for searches and saved logs.
class OutputHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit OutputHighlighter(QPlainTextEdit *pane);

protected:
    void highlightBlock(const QString &text) override;

private:
    QPlainTextEdit *m_pane;
};

} // namespace Debugger::Internal
