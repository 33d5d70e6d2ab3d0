#pragma once

#include <cpptools/internalcompletionassistprovider.h>

#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/iassistproposalmodel.h>
#include <texteditor/codeassist/processorrunner.h>
#include <texteditor/texteditorwidget.h>

#include <cplusplus/token.h>

#include <QStringList>

#include <memory>

namespace TestLib {

// What one C++ completion request gave.
struct CppCompletionResult
{
    bool finished = false;   // the worker came back in time
    bool proposal = false;   // a proposal at all
    QStringList texts;       // the items' texts, in the model's order
};

// One request at the widget's cursor as the code assistant runs a threaded
// one: the built-in provider's interface made on this thread, the
// processor's perform on the assist worker. Tests using it depend on the
// C++ tools and text editor plugins.
inline CppCompletionResult runCppCompletionRequest(TextEditor::TextEditorWidget *widget,
                                                   const QString &filePath,
                                                   TextEditor::AssistReason reason,
                                                   int timeoutMs = 120000)
{
    CppCompletionResult result;
    CppTools::Internal::InternalCompletionAssistProvider provider;
    CPlusPlus::LanguageFeatures features;
    features.qtMacros = features.qtKeywords = features.cxx11 = true;
    TextEditor::AssistInterface *interface = provider.createAssistInterface(
            filePath, widget, features, widget->textCursor().position(), reason);
    if (!interface)
        return result;
    interface->prepareForAsyncUse();
    auto runner = new TextEditor::Internal::ProcessorRunner;
    runner->setProcessor(provider.createProcessor());
    runner->setAssistInterface(interface);
    runner->setReason(reason);
    runner->setDiscardProposal(true);
    runner->start();
    result.finished = runner->wait(timeoutMs);
    if (!result.finished)
        return result; // the runner is left to the running worker
    std::unique_ptr<TextEditor::Internal::ProcessorRunner> owned(runner);
    if (TextEditor::IAssistProposal *proposal = runner->proposal()) {
        result.proposal = true;
        TextEditor::IAssistProposalModel *model = proposal->model();
        for (int i = 0; i < model->size(); ++i)
            result.texts << model->text(i);
    }
    return result;
}

} // namespace TestLib
