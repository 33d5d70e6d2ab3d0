#pragma once

#include "cppcompletionassistprocessor.h"

#include <cplusplus/document.h>

#include <QIcon>
#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {
class ClassOrNamespace;
class Function;
class LookupItem;
class Scope;
class Snapshot;
class Symbol;
} // namespace CPlusPlus

namespace TextEditor {
class AssistInterface;
class IAssistProposal;
} // namespace TextEditor

namespace CppTools {
namespace Internal {

class CppAssistProposalModel;
class CppCompletionAssistInterface;

// Answers one completion request of the built-in code model on the assist
// worker thread: finds the operator before the cursor and collects the items.
class InternalCppCompletionAssistProcessor : public CppCompletionAssistProcessor
{
public:
    // Operator kinds of our own; they reuse keyword kinds that the operator
    // scan never produces.
    enum {
        ConnectClassNameTrigger = 79,
        ConnectSignalTrigger = 80,
        ConnectSlotTrigger = 81
    };

    InternalCppCompletionAssistProcessor();
    ~InternalCppCompletionAssistProcessor() override;

    TextEditor::IAssistProposal *perform(const TextEditor::AssistInterface *interface) override;

private:
    bool acceptsRequest() const;
    int findNameStart(int position = -1) const;
    int findOperatorStart(int position, unsigned *kind, bool wantCall) const;
    int prepareCompletion();
    int completeAt(const QString &fileName, int line, int column, QString expression,
                   int endOfExpression);
    // The model's typer on the file's document of the request, set up once;
    // null without the document.
    CPlusPlus::Document::Ptr prepareTyper(const QString &fileName);

    void addItem(const QString &text, const QIcon &icon = QIcon(), int order = 0,
                 const QVariant &data = QVariant());

    bool completeIncludeDirective(QTextCursor cursor);
    void addIncludeDirectoryItems(const QString &directory, const QStringList &suffixes);
    void addDirectiveItems();
    void addDocumentationCommandItems();
    void addKeywordItems();
    void addMacroItems(const QString &fileName, const CPlusPlus::Snapshot &snapshot);
    bool wantsObjCKeywords() const;

    TextEditor::IAssistProposal *createListProposal();
    TextEditor::IAssistProposal *createFunctionHintProposal(
        const QVector<CPlusPlus::Function *> &functions);

    // Symbol completion. The bodies live in
    // internalcppcompletionassistprocessor_symbols.cpp, next to the converter
    // of symbols to items (which is why addSymbolItem is here too).
    enum SignalSlotMode {
        MacroSignals = 0,
        MacroSlots = 1,
        PointerSignals = 2,
        PointerSlots = 3
    };
    void addSymbolItem(CPlusPlus::Symbol *symbol, int order = 0);
    bool completeMemberAccess(const QList<CPlusPlus::LookupItem> &results);
    bool completeQualifiedScope(const QList<CPlusPlus::LookupItem> &results);
    bool completeGlobal(CPlusPlus::Scope *scope);
    bool completeCall(const QList<CPlusPlus::LookupItem> &results, int endOfExpression,
                      bool hintOnly);
    bool completeSignalsOrSlots(const QList<CPlusPlus::LookupItem> &results, SignalSlotMode mode);
    bool completeConnectClassName(const QList<CPlusPlus::LookupItem> &results,
                                  CPlusPlus::Scope *scope);
    bool completeObjCMessage();
    void addObjCSelectorItems(CPlusPlus::ClassOrNamespace *binding, bool classMethods);
    void addClassBindingItems(CPlusPlus::ClassOrNamespace *binding);
    void addScopeMemberItems(CPlusPlus::Scope *scope);
    void addNamespaceBindingItems(CPlusPlus::ClassOrNamespace *binding);
    // End of symbol completion.

    QScopedPointer<const CppCompletionAssistInterface> m_request;
    // Handed over with the list proposal.
    QScopedPointer<CppAssistProposalModel> m_model;
};

} // namespace Internal
} // namespace CppTools
