#include "cppcompletionassistprovider.h"

namespace CppTools {

CppCompletionAssistProvider::CppCompletionAssistProvider(QObject *parent)
    : TextEditor::CompletionAssistProvider(parent)
{
}

int CppCompletionAssistProvider::activationLength(const QChar &ch, const QChar &ch2,
                                                  const QChar &ch3, unsigned *kind,
                                                  bool wantFunctionCall,
                                                  bool wantQt5SignalSlots)
{
    Q_UNUSED(ch)
    Q_UNUSED(ch2)
    Q_UNUSED(ch3)
    Q_UNUSED(wantFunctionCall)
    Q_UNUSED(wantQt5SignalSlots)
    if (kind)
        *kind = CPlusPlus::T_EOF_SYMBOL;
    return 0;
}

} // namespace CppTools
