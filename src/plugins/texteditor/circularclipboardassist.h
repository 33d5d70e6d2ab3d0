#pragma once

#include "codeassist/iassistprovider.h"

namespace TextEditor::Internal {

// Offers the entries of the circular clipboard, newest first, for circular
// paste; choosing one pastes it.
class ClipboardAssistProvider : public IAssistProvider
{
public:
    explicit ClipboardAssistProvider(QObject *parent = nullptr) : IAssistProvider(parent) {}

    RunType runType() const override;
    bool supportsEditor(Core::Id editorId) const override;
    IAssistProcessor *createProcessor() const override;
};

} // namespace TextEditor::Internal
