#pragma once

#include "assistenums.h"
#include "iassistprovider.h"

namespace TextEditor {

class AssistInterface;
class TextEditorWidget;

// The completion provider of a language; made without a parent and owned by
// whoever makes it.
class CompletionAssistProvider : public IAssistProvider
{
    Q_OBJECT

public:
    explicit CompletionAssistProvider(QObject *parent = nullptr);
    ~CompletionAssistProvider() override;

    RunType runType() const override;
    virtual int activationCharSequenceLength() const;
    virtual bool isActivationCharSequence(const QString &sequence) const;
    // A character for which this is false cancels a pending request.
    virtual bool isContinuationChar(const QChar &c) const;
    // The request this provider's processors read, made on the GUI thread
    // from the widget; null leaves it to the widget's own. Lets a language's
    // completion run in any editor widget on its files. The caller owns it.
    virtual AssistInterface *createInterface(const TextEditorWidget *widget,
                                             AssistReason reason) const;
};

} // namespace TextEditor
