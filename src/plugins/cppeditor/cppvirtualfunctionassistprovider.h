#pragma once

#include <cplusplus/snapshot.h>
#include <texteditor/codeassist/iassistprovider.h>

#include <QSharedPointer>

namespace CPlusPlus {
class Class;
class Function;
class TypeOfExpression;
} // namespace CPlusPlus

namespace CppEditor::Internal {

// Lists the functions a virtual call may reach; the overrides are searched
// in a worker thread while the called function is already shown.
class VirtualFunctionAssistProvider : public TextEditor::IAssistProvider
{
public:
    struct Parameters
    {
        CPlusPlus::Function *function = nullptr;
        CPlusPlus::Class *staticClass = nullptr;
        // Keeps the lookup context and its documents alive.
        QSharedPointer<CPlusPlus::TypeOfExpression> typeOfExpression;
        CPlusPlus::Snapshot snapshot;
        int cursorPosition = -1;
        bool openInNextSplit = false;
    };

    VirtualFunctionAssistProvider();

    RunType runType() const override;
    bool supportsEditor(Core::Id editorId) const override;
    TextEditor::IAssistProcessor *createProcessor() const override;

    virtual bool configure(const Parameters &parameters);
    void clearParameters();

private:
    Parameters m_params;
};

} // namespace CppEditor::Internal
