/*
 * Builds the popup list of the functions that a virtual call may reach. The provider stores the
 * parameters of a call and copies them into each processor it creates, so they have to be
 * configured before that. The processor makes two proposals: a quick one with the called function
 * and a hint, and a full one from the search for overrides. Both get their function rows from the
 * same helper, which links to a definition where it finds one. The proposal then creates a widget
 * that knows the follow-symbol shortcut.
 */
#include "cppvirtualfunctionassistprovider.h"

#include "cppeditorconstants.h"
#include "cppvirtualfunctionproposalitem.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <cplusplus/icons.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/functionutils.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>

using namespace CPlusPlus;
using CppEditor::Internal::VirtualFunctionAssistProvider;
using CppEditor::Internal::VirtualFunctionProposalItem;

// Pressing the follow-symbol key again picks the current row; a list of one
// opens its function without being shown.
class VirtualFunctionProposalWidget : public TextEditor::GenericProposalWidget
{
public:
    explicit VirtualFunctionProposalWidget(bool openInSplit)
    {
        // The two commands have shortcuts of their own, so the widget must look up the one that
        // matches how the target will be opened. If the command isn't registered, the sequence
        // stays empty, its count is 0 and the event filter below matches no key.
        const char *id = openInSplit ? "TextEditor.FollowSymbolUnderCursorInNextSplit"
                                     : "TextEditor.FollowSymbolUnderCursor";
        if (Core::Command *command = Core::ActionManager::command(id))
            m_sequence = command->keySequence();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Qt sends ShortcutOverride before it triggers a shortcut, so accepting the event here
        // keeps the follow-symbol action from starting again on top of the open list. A sequence
        // of several key strokes is passed over, as one event holds just one of them. With F2 as
        // the shortcut, the count is 1 and the key F2 compares equal.
        if (event->type() == QEvent::ShortcutOverride && m_sequence.count() == 1) {
            const auto keyEvent = static_cast<const QKeyEvent *>(event);
            if (QKeySequence(keyEvent->key()) == m_sequence) {
                activateCurrentProposalItem();
                event->accept();
                return true;
            }
        }
        return GenericProposalWidget::eventFilter(object, event);
    }

    void showProposal(const QString &prefix) override
    {
        TextEditor::GenericProposalModel *proposalModel = model();
        // The immediate proposal has two rows and is thus shown; a search that found a single
        // function comes through here. The widget is deleted later, not at once, so that it and
        // its model outlast the signal and the current call.
        if (proposalModel && proposalModel->size() == 1) {
            emit proposalItemActivated(proposalModel->proposalItem(0));
            deleteLater();
            return;
        }
        GenericProposalWidget::showProposal(prefix);
    }

private:
    QKeySequence m_sequence;
};

class VirtualFunctionProposal : public TextEditor::GenericProposal
{
public:
    VirtualFunctionProposal(int cursorPos, const QList<TextEditor::AssistProposalItem *> &items,
                            bool openInSplit)
        : GenericProposal(cursorPos, items)
        , m_openInSplit(openInSplit)
    {
    }

    bool isFragile() const override { return true; }

    TextEditor::IAssistProposalWidget *createWidget() const override
    {
        return new VirtualFunctionProposalWidget(m_openInSplit);
    }

private:
    bool m_openInSplit;
};

// Works on its own copy of the parameters, so clearing or configuring the provider again doesn't
// disturb a running search. The copy also shares the type-of-expression object, on which the
// function and class pointers depend.
class VirtualFunctionAssistProcessor : public TextEditor::IAssistProcessor
{
public:
    explicit VirtualFunctionAssistProcessor(const VirtualFunctionAssistProvider::Parameters &params)
        : m_params(params)
    {
    }

    ~VirtualFunctionAssistProcessor() override = default;

    TextEditor::IAssistProposal *immediateProposal(const TextEditor::AssistInterface *) override
    {
        ORB_ASSERT(m_params.function, return nullptr);

        auto hintItem = new VirtualFunctionProposalItem(TextEditor::TextEditorWidget::Link());
        hintItem->setText(QCoreApplication::translate("VirtualFunctionsAssistProcessor",
                                                      "...searching overrides"));
        // Far below the order of the function's row, which keeps its default, so that the hint
        // doesn't take the first place.
        hintItem->setOrder(-1000);

        const QList<TextEditor::AssistProposalItem *> items{itemFromFunction(m_params.function),
                                                            hintItem};
        return new VirtualFunctionProposal(m_params.cursorPosition, items,
                                           m_params.openInNextSplit);
    }

    TextEditor::IAssistProposal *perform(const TextEditor::AssistInterface *interface) override
    {
        // The interface is this method's to delete. Doing so first covers each early return below,
        // and nothing after it reads the interface.
        delete interface;

        ORB_ASSERT(m_params.function, return nullptr);
        ORB_ASSERT(m_params.staticClass, return nullptr);
        ORB_ASSERT(!m_params.snapshot.isEmpty(), return nullptr);

        // An instance's copy of a template's member lies in no scope, which
        // the search by class and name needs.
        Function *declared = CppTools::FunctionUtils::declaredFunction(m_params.function,
                                                                       m_params.snapshot);
        Class *functionsClass = m_finder.findMatchingClassDeclaration(declared, m_params.snapshot);
        if (!functionsClass)
            return nullptr;

        // The instance's own signature picks the overrides, such as f(int)
        // for f(T) with T = int; the template's declaration heads the list.
        QList<Function *> overrides = CppTools::FunctionUtils::overrides(
                    m_params.function, functionsClass, m_params.staticClass, m_params.snapshot);
        // If both pointers are equal, the search result stands as it is. Otherwise, overrides A::f
        // and B::f of an instance become the declaration, A::f, B::f; the test for contains avoids
        // listing the declaration twice.
        if (declared != m_params.function && !overrides.contains(declared))
            overrides.prepend(declared);
        // Has to come before the call of first() below, which needs a list that isn't empty.
        if (overrides.isEmpty())
            return nullptr;

        QList<TextEditor::AssistProposalItem *> items;
        for (Function *function : overrides)
            items << itemFromFunction(function);
        // Just the first function gets this order, so it stays at the head when the rows are
        // sorted; the others keep their default.
        items.first()->setOrder(1000);

        return new VirtualFunctionProposal(m_params.cursorPosition, items,
                                           m_params.openInNextSplit);
    }

private:
    // Maps an instance's function back to the declaration first, so that the link and the name
    // shown both come from what is written in the source. Without a definition, as is common for a
    // pure virtual function, the link leads to the declaration.
    TextEditor::AssistProposalItem *itemFromFunction(Function *function)
    {
        function = CppTools::FunctionUtils::declaredFunction(function, m_params.snapshot);
        Symbol *definition = m_finder.findMatchingDefinition(function, m_params.snapshot, false);
        const TextEditor::TextEditorWidget::Link link
                = CppTools::linkToSymbol(definition ? definition : function);

        // The name includes its scopes, which tells apart overrides that share a name: a pure
        // virtual run of Base reads "Base::run = 0".
        QString text = m_overview.prettyNameList(LookupContext::fullyQualifiedName(function));
        if (function->isPureVirtual())
            text += QLatin1String(" = 0");

        auto item = new VirtualFunctionProposalItem(link, m_params.openInNextSplit);
        item->setText(text);
        item->setIcon(m_icons.iconForSymbol(function));
        return item;
    }

    VirtualFunctionAssistProvider::Parameters m_params;
    Overview m_overview;
    Icons m_icons;
    CppTools::SymbolFinder m_finder;
};

namespace CppEditor::Internal {

VirtualFunctionAssistProvider::VirtualFunctionAssistProvider() = default;

TextEditor::IAssistProvider::RunType VirtualFunctionAssistProvider::runType() const
{
    return Threaded;
}

bool VirtualFunctionAssistProvider::supportsEditor(Core::Id editorId) const
{
    return editorId == Constants::CPPEDITOR_ID;
}

TextEditor::IAssistProcessor *VirtualFunctionAssistProvider::createProcessor() const
{
    return new VirtualFunctionAssistProcessor(m_params);
}

// Takes any parameters, even a null function, which the processor checks for itself before use.
bool VirtualFunctionAssistProvider::configure(const Parameters &parameters)
{
    m_params = parameters;
    return true;
}

// Drops the provider's hold on the snapshot and the lookup context, which would otherwise last
// until the next configure. A processor already created keeps its own copy.
void VirtualFunctionAssistProvider::clearParameters()
{
    m_params = Parameters();
}

} // namespace CppEditor::Internal
