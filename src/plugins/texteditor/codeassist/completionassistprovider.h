#pragma once

#include "iassistprovider.h"

namespace TextEditor {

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
};

} // namespace TextEditor
