/*
 * Supplies the defaults a language's completion provider starts from: it runs threaded, has no
 * activation sequence, and leaves the interface to the editor widget.
 */
#include "completionassistprovider.h"

namespace TextEditor {

CompletionAssistProvider::CompletionAssistProvider(QObject *parent)
    : IAssistProvider(parent)
{
}

CompletionAssistProvider::~CompletionAssistProvider() = default;

IAssistProvider::RunType CompletionAssistProvider::runType() const
{
    return Threaded;
}

// With 0, CodeAssistant stops before it asks isActivationCharSequence, so a subclass with
// activation characters has to override both.
int CompletionAssistProvider::activationCharSequenceLength() const
{
    return 0;
}

bool CompletionAssistProvider::isActivationCharSequence(const QString &sequence) const
{
    Q_UNUSED(sequence)
    return false;
}

bool CompletionAssistProvider::isContinuationChar(const QChar &c) const
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

AssistInterface *CompletionAssistProvider::createInterface(const TextEditorWidget *widget,
                                                           AssistReason reason) const
{
    Q_UNUSED(widget)
    Q_UNUSED(reason)
    return nullptr;
}

} // namespace TextEditor
